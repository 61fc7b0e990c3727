#pragma once

#include <QDialog>

struct session_state;
class QLabel;
class QLineEdit;
class QPushButton;

namespace widgets {
class data_grid;
}

namespace schema::admin {

// Update of all databases: lists the server's fiscal-year databases and, on confirmation, brings
// each to the current schema. Each database is upgraded over a connection of its own, so the
// session's connection stays on the session's database; a database that fails ends the run and
// its failure goes to the error report.
class update_database : public QDialog {
public:
    explicit update_database(session_state& s, QWidget* parent = nullptr);

    // Fills the list (done by the constructor; again after a change on the server).
    void fill_list();
    // The `ok` button: the run.
    void run();

    widgets::data_grid* grid() const { return grid_; }

protected:
    // The title stays bold 8 points, whatever the zoom made of it.
    void showEvent(QShowEvent* e) override;

private:
    session_state& s_;
    QLabel* label_;
    widgets::data_grid* grid_;
    QLineEdit* text1_;
    QPushButton* ok_;
    QPushButton* anseraf_;
};

}  // namespace schema::admin
