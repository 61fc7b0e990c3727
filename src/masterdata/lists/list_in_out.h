#pragma once

#include <QString>
#include <QWidget>

class QCheckBox;
class QPushButton;
struct session_state;

namespace widgets {
class data_grid;
}

namespace masterdata::lists {

// The natures of warehouse documents: the natures of receipts or of issues, one list at a
// time, chosen by the two check boxes. Stays open after a save.
class list_in_out : public QWidget {
    Q_OBJECT
public:
    explicit list_in_out(session_state& s, QWidget* parent = nullptr);

    // 1 natures of receipts (`only_input` ticked), 2 natures of issues.
    int chosen_list() const;
    void choose(int list);  // as a click on the check box of that list
    QStringList grid_names() const;
    void fill_defaults();  // the `undo` button
    bool save();           // the `Command1` button; true when saved

protected:

private:
    void load();
    void show_names(const QStringList& names);

    session_state& s_;
    QCheckBox* only_input_;
    QCheckBox* only_output_;
    widgets::data_grid* grid_;
    QPushButton* undo_;
    QPushButton* command1_;
    QPushButton* command2_;
    QString seen_;  // fingerprint of the stored list when it was read (or last saved)
};

}  // namespace masterdata::lists
