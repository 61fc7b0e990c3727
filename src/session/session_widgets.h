#pragma once

#include <QComboBox>
#include <QString>
#include <functional>

struct session_state;

namespace session {

// A drop-down whose rows are read again each time it drops down.
class refilling_combo : public QComboBox {
public:
    refilling_combo(std::function<void()> refill, QWidget* parent = nullptr)
        : QComboBox(parent), refill_(std::move(refill)) {}
    void showPopup() override;

private:
    std::function<void()> refill_;
};

// The help button of a session screen: sets the session's help topic and title and shows the
// help screen on it, modally over `owner`.
void open_help(QWidget* owner, session_state& state, const QString& caption, const QString& name);

}  // namespace session
