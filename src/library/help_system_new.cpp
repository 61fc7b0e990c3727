#include "library/help_system_new.h"

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>

#include "library/session_state.h"
#include "library/show_form.h"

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
    set_placement(this, {0});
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
