#pragma once

#include <QWidget>

#include "library/session_state.h"
#include "session/transfer/transfer_run.h"

class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace widgets {
class data_grid;
class grid_drop_down;
}  // namespace widgets

namespace session::transfer {

// What the three transfer screens share: the current-data frame, the frame of the target (each
// screen fills it with its own boxes), the two notes, the grid of chosen groups with its
// drop-down, the select-all, delete-rows, help, run and cancel buttons and the progress of a run.
class transfer_screen : public QWidget {
    Q_OBJECT
public:
    transfer_screen(session_state& s, screen_kind kind, const QString& name, const QString& caption,
                    const QString& help_caption, QWidget* parent);

    bool refused() const { return refused_; }
    widgets::data_grid* grid() const { return grid_; }
    // The keys of the grid's rows in order, blanks left out.
    QStringList chosen_keys() const;
    // Puts the group of that key into a new grid row, as a choice in the drop-down does.
    void add_group(const QString& key);
    // The select-all button: every offered group, in the catalogue's order.
    void select_all();
    // The delete-rows button: the selected rows (or the current one) after the question.
    void delete_rows();
    // The run button.
    void run() { run_action(); }

protected:
    virtual void run_action() = 0;
    void showEvent(QShowEvent* e) override;

    // The empty-grid check and the two questions of a run (the first one may already have been
    // asked). Returns the grid's keys, or nothing when the run is to end.
    std::optional<QStringList> confirm_run(bool first_question_asked);
    // Copies with the progress shown, then the closing message. Returns the outcome.
    run_outcome copy_with_progress(run_request r);
    audit_actor actor() const;

    session_state& s_;
    screen_kind kind_;
    bool refused_ = false;
    QGroupBox* target_frame_;
    QGridLayout* target_layout_;
    QLineEdit* mserver_;
    QLineEdit* mactive_year_;
    QLineEdit* mactive_company_code_;
    QLineEdit* mactive_company_name_;
    QPushButton* ok_;
    QWidget* first_focus_ = nullptr;  // the target box the user starts in

private:
    void choose(int position);
    void show_help();

    QString help_caption_;
    widgets::data_grid* grid_;
    widgets::grid_drop_down* groups_;
};

// The busy pointer for the life of the object.
struct busy_cursor {
    busy_cursor();
    ~busy_cursor();
    busy_cursor(const busy_cursor&) = delete;
    busy_cursor& operator=(const busy_cursor&) = delete;
};

}  // namespace session::transfer
