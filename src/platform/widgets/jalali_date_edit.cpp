#include "platform/widgets/jalali_date_edit.h"

#include "platform/widgets/text_format.h"

namespace widgets {

jalali_date_edit::jalali_date_edit(QWidget* parent) : masked_edit(parent) {
    set_mask(QStringLiteral("9999/99/99"));
    setLayoutDirection(Qt::LeftToRight);  // digits of a date read left to right
    setAlignment(Qt::AlignCenter);
    clear_date();
}

void jalali_date_edit::set_date_text(const QString& text) {
    const QString t = to_ascii_digits(text);
    if (t.size() == 10 && t[4] == u'/' && t[7] == u'/')
        setText(t);
    else
        setText(QString());
}

}  // namespace widgets
