#pragma once

#include <QLineEdit>
#include <functional>

#include "platform/widgets/leave_guard.h"

namespace widgets {

// A text box with an input mask ("9999/99/99", "99:99"): blanks stand where nothing was typed.
// masked_text() gives the whole text with its blanks and separators, as the screens store it.
// Persian and Arabic digits typed are taken as ASCII digits. A leave check may refuse the text
// and keep the focus in the box.
class masked_edit : public QLineEdit {
    Q_OBJECT
public:
    explicit masked_edit(QWidget* parent = nullptr);

    // Mask in Qt's notation; the blank character is a space.
    void set_mask(const QString& mask);
    QString masked_text() const { return displayText(); }
    void set_masked_text(const QString& text);
    // The text without the mask's blanks and separators is empty.
    bool is_blank() const;

    void set_leave_check(std::function<bool()> check) { leave_.set_check(std::move(check)); }
    bool leave();  // runs the check and emits left(); false when refused

signals:
    void left();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    leave_guard leave_;
};

}  // namespace widgets
