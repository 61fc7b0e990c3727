#pragma once

#include <QComboBox>
#include <QString>
#include <functional>
#include <vector>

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

struct company_entry;

// The company lists of the login, the company and year changes and the users screen show two
// columns, the company's name and its code. The box shows the name; each entry keeps the code as
// its data (itemData), so the box is read as any other combo.
void show_companies_in_two_columns(QComboBox* box);
// Replaces the rows of a box set up by show_companies_in_two_columns; afterwards no company is
// chosen (the caller chooses one when it must).
void fill_company_list(QComboBox* box, const std::vector<company_entry>& companies);

// The help button of a session screen: sets the session's help topic and title and shows the
// help screen on it, modally over `owner`.
void open_help(QWidget* owner, session_state& state, const QString& caption, const QString& name);

}  // namespace session
