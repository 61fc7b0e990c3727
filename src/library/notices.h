#pragma once

#include <QDialog>
#include <QWidget>
#include <functional>

#include "platform/core/exact_total.h"

class QFrame;
class QLabel;
class QPushButton;

// The short notices: the message notice `wait` (shown by show_message), the office-automation
// notice `wait_auto` beside the user's work, and the column-sum window `wait_sum`. Each closes
// on Esc and as soon as the mouse moves over the window's own surface.

// The message notice (object name "wait"; the class name keeps clear of the C library's wait()).
class wait_notice : public QDialog {
    Q_OBJECT
public:
    explicit wait_notice(QWidget* parent = nullptr);
    QLabel* label1() const { return label1_; }

protected:
    void showEvent(QShowEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    QFrame* picture1_;
    QLabel* image_nameh_;
    QLabel* label1_;
};

// The automation notice: a child window of the main window; a click on it closes it and opens
// the personal cartable for a user with an active automation profile.
class wait_auto : public QWidget {
    Q_OBJECT
public:
    explicit wait_auto(QWidget* parent = nullptr);
    QLabel* label1() const { return label1_; }
    // Shows the notice through show_form. It is activated while it is being shown, before the
    // scaling, so the scaling's colours stand; each later activation by the user paints it white
    // on pale green.
    void show_notice();

protected:
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void activated();
    QFrame* picture1_;
    QLabel* image_nameh_;
    QLabel* label1_;
    bool showing_ = false;
    QObject* watched_frame_ = nullptr;
};

class wait_sum : public QDialog {
    Q_OBJECT
public:
    explicit wait_sum(QWidget* parent = nullptr);
    QLabel* label1() const { return label1_; }

protected:
    void showEvent(QShowEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    QLabel* label1_;
    QPushButton* sscommand1_;
};

// Shows the message notice and returns when it has closed. While a notice is on the screen a
// second one only beeps.
void show_message(const QString& text);
// Shows (or refreshes) the automation notice and returns at once.
void show_automation_notice(const QString& text);
// Shows the column-sum window with the formatted total and returns when it has closed.
void show_column_sum(const QString& text);
// The column total as the sum window shows it: "###,##0.0#".
QString column_sum_text(const core::exact_total& total);

// How the personal cartable is opened from the automation notice (set by the office area).
void set_cartable_opener(std::function<void()> open);
