#pragma once

#include <QWidget>

class QPushButton;
struct session_state;

namespace widgets {
class data_grid;
class grid_drop_down;
}

namespace purchase {

// The purchase requesters list "درخواست كنندگان خريد كالا & خريد " (`kharid_request_person`): one
// grid of names, picked from the personnel or typed freely, saved as a whole (`ok`), refusing a name given twice and asking
// before it replaces a list another user saved since it was opened.
class kharid_request_person : public QWidget {
    Q_OBJECT
public:
    kharid_request_person(session_state& s, QWidget* parent = nullptr);

    widgets::data_grid* grid() const { return grid_; }
    widgets::grid_drop_down* personnel() const { return personnel_; }
    bool save();  // the `ok` button

protected:
    void changeEvent(QEvent* e) override;

private:
    void load();

    session_state& s_;
    QString seen_;  // fingerprint of the stored list when it was read
    widgets::data_grid* grid_;
    widgets::grid_drop_down* personnel_;
    QPushButton* ok_;
};

void register_kharid_request_person();

}  // namespace purchase
