#pragma once

#include "platform/widgets/masked_edit.h"

namespace widgets {

// The Solar Hijri date box: ten characters yyyy/mm/dd under the mask "9999/99/99"; the empty
// date is "    /  /  ". The box holds the text only; checking the date is the caller's (a leave
// check with the library's date validation).
class jalali_date_edit : public masked_edit {
    Q_OBJECT
public:
    static inline const QString empty_date = QStringLiteral("    /  /  ");

    explicit jalali_date_edit(QWidget* parent = nullptr);

    QString date_text() const { return masked_text(); }
    // Takes a stored ten-character date; anything else that is not a date leaves the box empty.
    void set_date_text(const QString& text);
    void clear_date() { set_date_text(empty_date); }
};

}  // namespace widgets
