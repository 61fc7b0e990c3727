#include "platform/widgets/jalali_date_edit.h"

#include <QKeyEvent>

#include "platform/widgets/text_format.h"
#include "platform/widgets/widget_messages.h"

namespace widgets {

namespace {
jalali_date_edit::date_rule& the_rule() {
    static jalali_date_edit::date_rule rule;
    return rule;
}
}  // namespace

void jalali_date_edit::set_date_rule(date_rule rule) {
    the_rule() = std::move(rule);
}

QString jalali_date_edit::date_error(const QString& date) {
    if (!the_rule()) return QString();
    try {
        return the_rule()(date);
    } catch (...) {
        return QString();
    }
}

jalali_date_edit::jalali_date_edit(QWidget* parent) : masked_edit(parent) {
    set_mask(QStringLiteral("9999/99/99"));
    setMaxLength(10);
    setLayoutDirection(Qt::LeftToRight);  // digits of a date read left to right
    setAlignment(Qt::AlignCenter);
    clear_date();
    set_check(check::on_leave);
    connect(this, &QLineEdit::textEdited, this, [this] { typed_unchecked_ = true; });
}

void jalali_date_edit::set_date_text(const QString& text) {
    const QString t = to_ascii_digits(text);
    if (t.size() == 10 && t[4] == u'/' && t[7] == u'/')
        setText(t);
    else
        setText(QString());
    typed_unchecked_ = false;
}

bool jalali_date_edit::check_now() {
    if (check_ == check::none || !isEnabled() || isReadOnly()) return true;
    const QString message = date_error(date_text());
    if (message.isEmpty()) {
        typed_unchecked_ = false;
        return true;
    }
    show_refusal(this, message);
    return false;
}

void jalali_date_edit::keyPressEvent(QKeyEvent* e) {
    // The line edit finishes the editing of a complete date only; a date typed in part is
    // checked here too, and a refused one keeps Enter and the focus.
    if (check_ == check::on_finish && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        // The message box taking the focus is no leave of the box, so it says nothing again.
        if (!check_now()) {
            setFocus();
            e->accept();
            return;
        }
    }
    masked_edit::keyPressEvent(e);
}

void jalali_date_edit::set_check(check when) {
    check_ = when;
    set_leave_check({});
    if (when == check::on_leave) {
        set_leave_check([this] { return check_now(); });
    } else if (when == check::on_finish) {
        // A date typed since it last passed is checked on every leave until it passes: a date
        // typed in part, or a wrong one left a second time, keeps the focus too.
        set_leave_check([this] { return !typed_unchecked_ || check_now(); });
    }
}

}  // namespace widgets
