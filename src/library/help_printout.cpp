#include "library/help_system.h"

#include "library/error_handler.h"
#include "library/report_layout_setup.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "platform/db/row_set.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_preview.h"
#include "platform/report/report_run.h"

#include <QDialog>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>

namespace {

report::control text_control(const QString& name, int left, int top, int width, int height, const QString& text = QString()) {
    report::control c;
    c.kind = report::control_kind::label;
    c.name = name;
    c.left = left;
    c.top = top;
    c.width = width;
    c.height = height;
    c.text = text;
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

    report::section header;
    header.kind = report::section_kind::page_header;
    header.name = QStringLiteral("PageHeader");
    header.height = 900;
    report::control maker = text_control(QStringLiteral("label1"), 0, 100, width, 400, QStringLiteral("شركت نرم افزاري کوروند"));
    maker.align = report::h_align::center;
    maker.font.size = 14;
    header.controls.push_back(maker);
    report::control legal = text_control(QStringLiteral("label2"), 0, 500, width, 300, QStringLiteral("راهنماي سيستم"));
    legal.align = report::h_align::center;
    header.controls.push_back(legal);
    l.sections.push_back(header);

    report::section detail;
    detail.kind = report::section_kind::detail;
    detail.name = QStringLiteral("Detail");
    detail.height = 700;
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

    report::section footer;
    footer.kind = report::section_kind::page_footer;
    footer.name = QStringLiteral("PageFooter");
    footer.height = 300;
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

help_system_new::help_system_new(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("help_system_new"));
    setWindowTitle(QStringLiteral("امكانات جديد"));
    setLayoutDirection(Qt::RightToLeft);
    auto* v = new QVBoxLayout(this);
    auto* attach = new QPlainTextEdit(this);
    attach->setObjectName(QStringLiteral("attach"));
    attach->setReadOnly(true);
    attach->setPlainText(text());
    v->addWidget(attach);
    resize(640, 520);
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect a = s->availableGeometry();
        move(a.x() + centred_left(a.width(), width(), current_session().zoom), a.y());
    }
}

QString help_system_new::text() {
    static const char* const paragraphs[] = {
        "عمومي : بازاريابي و ارتباط با مشتريان از طريق اينترنت و تلفن همراه",
        "ارسال پيامك ، فاكس و پست الكترونيك از داخل نرم افزار بدون نياز به نرم افزار ديگر",
        "انبارداري ، خريد و فروش : رنگ و عرض به عنوان مشخصات كالا",
        "عمومي : نمودار براي تمامي گزارشات",
        "حسابداري مالي : دفاتر استاندارد روزنامه ، كل ، ترازنامه و سود و زيان",
        "عمومي : اجراي نرم افزار از طريق اينترنت ؛ كاركنان دفاتر ، كارخانه ، انبارها و مراكز فروش\r\n"
        "به صورت همزمان كار مي كنند و دفتر مركزي در هر لحظه\r\n"
        "اطلاعات تجميع شده را در اختيار دارد",
        "عمومي : تقسيم فايلهاي بزرگ پشتيبان جهت ارسال",
        "عمومي : حفاظت از اطلاعات شركت كه به محل ديگري منتقل مي شود",
        "عمومي : گزارشات چاپي يك اندازه بزرگتر و پررنگ",
        "عمومي : خروجي جديد صفحه گسترده",
        "عمومي : دكمه جمع ستون در نوار ابزار",
        "خريد و فروش : گزارش صورتحساب مالي و كالايي تلفيقي",
        "خريد و فروش : چند قيمت فروش براي هر كالا",
        "خريد و فروش : سرشكن خودكار تخفيف فاكتور بر روي رديفها",
        "عمومي : بزرگنمايي فرمها براي نمايشگرهاي با وضوح بالا",
        "حسابداري مالي : گزارش مرور حسابها در چهار سطح",
        "خريد و فروش : چاپ سريالي فاكتورهاي خريد و فروش",
        "انبارداري و حسابداري انبار : چاپ سريالي رسيدها و حواله ها",
        "عمومي : زمان پشتيبان گيري خودكار",
        "عمومي : تنظيمات چاپ براي هر فرم چاپي",
        "خريد و فروش : ستون كارتن به عنوان واحد دوم",
        "خريد : نوع دوم سند حسابداري از خريد",
        "پرسنلي و حقوق دستمزد : جستجوي بخشي از نام اشخاص",
        "حسابداري مالي : جستجوي بخشي از نام حسابها",
        "عمومي : جستجوي بخشي از نام كالا",
        "عمومي : جستجوي بخشي از نام اشخاص",
        "حقوق دستمزد : فرم چاپي 13 بيمه تكميلي",
        "حقوق دستمزد : ضرايب اضافه كار و كسر كار كمتر از 100",
    };
    QString out = QStringLiteral("\r\n");
    bool first = true;
    for (const char* p : paragraphs) {
        if (!first) out += QStringLiteral("\r\n");
        out += QString::fromUtf8(p) + QStringLiteral("\r\n");
        first = false;
    }
    return out;
}
