#include "shell/screen_not_ready.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

screen_not_ready::screen_not_ready(const QString& name, const QString& caption, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    setWindowTitle(caption.isEmpty() ? u"نرم افزار خريد و فروش"_s : caption);
    setLayoutDirection(Qt::RightToLeft);
    auto* lay = new QVBoxLayout(this);
    auto* label = new QLabel(text_for(caption), this);
    label->setObjectName(u"label"_s);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    lay->addWidget(label);
    resize(420, 160);
}

QString screen_not_ready::text_for(const QString& caption) {
    if (caption.trimmed().isEmpty()) return u"اين صفحه هنوز در دسترس نيست"_s;
    return u"صفحه «"_s + caption + u"» هنوز در دسترس نيست"_s;
}
