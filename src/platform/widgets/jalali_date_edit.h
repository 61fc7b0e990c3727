#pragma once

#include <functional>

#include "platform/widgets/masked_edit.h"

namespace widgets {

// The Solar Hijri date box: ten characters yyyy/mm/dd under the mask "9999/99/99"; the empty
// date is "    /  /  ". Every box checks its date with the date rule: by default when it is
// left, keeping the focus while the date is wrong; a screen whose dates are checked otherwise
// sets another check.
class jalali_date_edit : public masked_edit {
    Q_OBJECT
public:
    static inline const QString empty_date = QStringLiteral("    /  /  ");

    // When the box checks its date: on every leave (the focus stays while the date is wrong),
    // when the editing finishes (Enter, or any leave while a typed date has not passed yet: a
    // date typed in part or a wrong one keeps the focus, however often the box is left), or
    // never (the mask alone shapes the text). A date the screen puts in is not checked by
    // on_finish until it is typed over. The empty date is the rule's to allow. A refused Enter
    // goes no further than the box: it never reaches the screen's default button.
    enum class check { on_leave, on_finish, none };
    // The rule every box checks by: the message for a wrong date, empty for a good or empty one.
    // The library puts the system's date check in place.
    using date_rule = std::function<QString(const QString& date)>;
    static void set_date_rule(date_rule rule);
    // The message for the box's date under the rule; empty when it passes or has no rule.
    static QString date_error(const QString& date);

    explicit jalali_date_edit(QWidget* parent = nullptr);

    QString date_text() const { return masked_text(); }
    // Takes a stored ten-character date; anything else that is not a date leaves the box empty.
    void set_date_text(const QString& text);
    void clear_date() { set_date_text(empty_date); }

    void set_check(check when);
    check date_check() const { return check_; }
    // The check as a save runs it: true when the date passes, when the box does not check or
    // when it cannot be typed into; otherwise the message is shown and false returned.
    bool check_now();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    check check_ = check::on_leave;
    bool typed_unchecked_ = false;  // typed into since the date last passed or was put in
};

}  // namespace widgets
