#pragma once

// The day register screens (`monshi_rozaneh_in`, `monshi_rozaneh_out`, `monshi_hozor`,
// `monshi_gharar` and the daily notes `monshi_rozaneh`): a month calendar of the fiscal year on
// which a day is chosen, that day's entries of one register in an editable grid, and the save.

#include <QWidget>
#include <memory>

#include "office/secretary/day_register.h"

class QLabel;
class QPushButton;

namespace salesmgmt {
class diary_day;
}
namespace widgets {
class data_grid;
class grid_drop_down;
}  // namespace widgets

namespace office {

class day_register_screen : public QWidget {
    Q_OBJECT
public:
    day_register_screen(const register_screen_info& info, QWidget* parent = nullptr);
    ~day_register_screen() override;

    // Chooses the calendar cell holding `day` of the month shown (0: a cell without a day).
    void choose_day(int day);
    // `Command1` / `Command2`.
    void step_month(int step);
    // `m_update`: true when the day was saved.
    bool save();
    QString label_text() const;

protected:
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void set_month();
    void fit_calendar();
    void show_day();
    void load_lists();
    void load_persons();
    void load_projects();
    // `Mperson`: the line's person on the person screen of its kind, for a user holding its right.
    void open_person();

    const register_screen_info info_;
    QLabel* label_ = nullptr;
    QPushButton* save_ = nullptr;
    widgets::data_grid* calendar_ = nullptr;
    widgets::data_grid* entries_ = nullptr;
    widgets::grid_drop_down* persons_ = nullptr;
    widgets::grid_drop_down* projects_ = nullptr;
    widgets::grid_drop_down* subjects_ = nullptr;
    QString persons_stamp_, projects_stamp_;
    std::unique_ptr<salesmgmt::diary_day> day_;
    int first_day_ = 1;
    int today_ = 1;
    bool activated_ = false;
};

void register_secretary_screens();

}  // namespace office
