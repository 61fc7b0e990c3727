#include "library/input_checks.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "library/jalali_calendar.h"
#include "library/key_filter_rules.h"
#include "library/lookup_stamp_queries.h"
#include "library/msg_box.h"
#include "library/notices.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/named_controls.h"

bool validate_jalali_date(const QString& text) {
    const QString message = jalali_date_error(text);
    if (message.isEmpty()) return true;
    show_msg(message);
    return false;
}

namespace {

bool beep_unless(bool accepted) {
    if (!accepted) QApplication::beep();
    return accepted;
}

}  // namespace

bool keypress_number_chars(int key) {
    return beep_unless(number_key_allowed(key));
}

bool keypress_percent_chars(int key) {
    return beep_unless(percent_key_allowed(key));
}

bool keypress_digit_chars(int key) {
    return beep_unless(digit_key_allowed(key));
}

bool is_safe_text(const QString& text) {
    if (is_safe_text_rule(text)) return true;
    show_message(unsafe_text_message());
    return false;
}

namespace {

class number_key_filter : public QObject {
public:
    number_key_filter(key_filter_kind kind, QObject* parent) : QObject(parent), kind_(kind) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return QObject::eventFilter(o, e);
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->matches(QKeySequence::Copy) || k->matches(QKeySequence::Paste) || k->matches(QKeySequence::Cut) ||
            k->matches(QKeySequence::SelectAll) || k->matches(QKeySequence::Undo))
            return false;
        const QString t = k->text();
        if (t.isEmpty()) return false;
        const int code = t.at(0).unicode();
        if (code == 13 || code == 9 || code == 27 || code == 127) return false;
        bool accepted = false;
        switch (kind_) {
            case key_filter_kind::number:
                accepted = keypress_number_chars(code);
                break;
            case key_filter_kind::percent:
                accepted = keypress_percent_chars(code);
                break;
            case key_filter_kind::digits:
                accepted = keypress_digit_chars(code);
                break;
        }
        return !accepted;
    }

private:
    key_filter_kind kind_;
};

}  // namespace

void filter_number_keys(QWidget* box, key_filter_kind kind) {
    if (box) box->installEventFilter(new number_key_filter(kind, box));
}

widgets::jalali_date_edit* checked_date_box(QWidget* parent, QAnyStringView name, date_check when) {
    widgets::jalali_date_edit* d = widgets::date_box(parent, name);
    if (when == date_check::on_leave) {
        d->set_leave_check([d] { return !d->isEnabled() || validate_jalali_date(d->date_text()); });
    } else {
        QObject::connect(d, &QLineEdit::editingFinished, d, [d] {
            if (d->isEnabled() && !validate_jalali_date(d->date_text())) d->setFocus();
        });
    }
    return d;
}
