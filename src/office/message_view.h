#pragma once

// The message view `dabir_auto_sanad_payam`: shows the text of a message or an answer that the
// cartable composed, and closes. It reads and writes nothing.

#include <QDialog>

class QLabel;

namespace office {

class message_view : public QDialog {
    Q_OBJECT
public:
    explicit message_view(QWidget* parent = nullptr);
    QLabel* label() const { return label_; }

private:
    QLabel* label_ = nullptr;
};

}  // namespace office
