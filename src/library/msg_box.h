#pragma once

#include <QDialog>

#include "library/msg_yesno.h"

class QFrame;
class QLabel;
class QPushButton;
class QToolButton;

// The message dialog: the caller puts the text into `label` and shows it through show_form; it
// returns when the user closes it. `msg_box_big` is its taller twin, which also closes on Esc.
class msg_box : public QDialog {
    Q_OBJECT
public:
    explicit msg_box(QWidget* parent = nullptr, bool big = false);

    QLabel* label() const { return label_; }
    // Sets the message (lines separated by carriage returns).
    void set_text(const QString& text);

protected:
    void showEvent(QShowEvent* e) override;

private:
    QFrame* picture1_;
    QLabel* label_;
    QToolButton* image_nameh_;
    QPushButton* ansaraf_;
    bool activated_ = false;
};

class msg_box_big : public msg_box {
    Q_OBJECT
public:
    explicit msg_box_big(QWidget* parent = nullptr) : msg_box(parent, true) {}
};

// Shows a message in the message dialog and returns when it has been closed.
void show_msg(const QString& text);
void show_msg_big(const QString& text);
// Asks in the confirmation dialog; true when the user confirmed (dialog_result is 1).
bool ask_yesno(const QString& question);
bool ask_yesno_big(const QString& question);

// The usual end of a question: " آيا شما مطمئن هستيد ..... ادامه ".
QString confirm_question_tail();

// Text of the dialogs' labels: carriage returns become line breaks.
QString dialog_text(const QString& text);
