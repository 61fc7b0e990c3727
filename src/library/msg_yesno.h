#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;
class QToolButton;

// The confirmation dialog: OK sets the session's `dialog_result` to 1, every other way of
// closing leaves it at 0 (its value after the dialog loaded).
class msg_yesno : public QDialog {
    Q_OBJECT
public:
    explicit msg_yesno(QWidget* parent = nullptr, bool big = false);

    QLabel* label() const { return label_; }
    void set_text(const QString& text);

protected:
    void showEvent(QShowEvent* e) override;

private:
    QFrame* picture1_;
    QLabel* label_;
    QToolButton* image_nameh_;
    QPushButton* ok_;
    QPushButton* anseraf_;
    bool activated_ = false;
};

class msg_yesno_big : public msg_yesno {
    Q_OBJECT
public:
    explicit msg_yesno_big(QWidget* parent = nullptr) : msg_yesno(parent, true) {}
};
