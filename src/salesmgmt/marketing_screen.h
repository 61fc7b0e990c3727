#pragma once

// The marketer's contact diary `sale_bazar`: a month calendar, the chosen day's contacts (one line
// per contact with a customer, picked from the marketer's customers), a search of the marketer's
// contacts and the marketer's customers with their telephones. The day that a save writes is
// diary_day's: a change of month empties the grid and forgets the day.

#include <QPersistentModelIndex>
#include <QWidget>
#include <memory>

#include "salesmgmt/marketing_store.h"

class QComboBox;
class QLabel;
class QLineEdit;
struct session_state;

namespace widgets {
class data_grid;
class grid_drop_down;
class jalali_date_edit;
class lookup_combo;
}  // namespace widgets

namespace salesmgmt {

class marketing_screen : public QWidget {
    Q_OBJECT
public:
    explicit marketing_screen(session_state& s, QWidget* parent = nullptr);

    // The calendar cell at (weekday row 0-6, column 0-5) was chosen: the day's contacts show.
    void choose_cell(int row, int column);
    // `Command1` (-1) and `Command2` (+1).
    void step_month(int step);
    // `m_update`: true when the day was saved.
    bool save();
    // The day the follow-ups are for: the chosen day, or today in the fiscal year before any.
    QString selected_day() const;
    // `m_calc` of the search tab: the marketer's contacts under the filters; false when a filter
    // was refused.
    bool search();
    // F9 in the contact grid: the customer list narrowed to the names holding the customer text
    // being typed, or the line's (all of them for an empty one), until the cell's entry closes.
    void narrow_customers();
    // Appends one contact line per customer (the follow-ups carried back).
    void add_customers(const QStringList& customers);
    const marketer& current_marketer() const { return marketer_; }

    widgets::data_grid* calendar() const { return calendar_; }
    widgets::data_grid* contacts() const { return contacts_; }
    widgets::data_grid* customers() const { return customers_; }
    widgets::data_grid* found() const { return found_; }
    widgets::grid_drop_down* customer_list() const { return persons_; }
    widgets::grid_drop_down* project_list() const { return projects_; }
    widgets::grid_drop_down* result_values() const { return results_; }
    widgets::lookup_combo* person_info() const { return person_info_; }
    const diary_day& day() const { return *day_; }
    QString month_label() const;

protected:
    void changeEvent(QEvent* e) override;

private:
    void set_month();
    void show_day();
    QWidget* build_search_tab();
    // The company's projects into the project cell's list, and into the search's project filter
    // when `with_filter`.
    void load_projects(bool with_filter);
    void show_earlier_contacts();

    session_state& s_;
    marketer marketer_;
    int first_day_ = 1;
    int today_ = 1;
    std::unique_ptr<diary_day> day_;
    bool activated_ = false;
    bool customers_narrowed_ = false;  // F9 narrowed the customer list
    QPersistentModelIndex read_cell_;  // the calendar cell whose day the contact grid holds
    widgets::data_grid* calendar_ = nullptr;
    widgets::data_grid* contacts_ = nullptr;
    widgets::data_grid* customers_ = nullptr;
    widgets::data_grid* found_ = nullptr;
    widgets::grid_drop_down* persons_ = nullptr;
    widgets::grid_drop_down* projects_ = nullptr;
    widgets::grid_drop_down* results_ = nullptr;
    widgets::lookup_combo* person_info_ = nullptr;
    widgets::jalali_date_edit *date1_ = nullptr, *date2_ = nullptr, *date3_ = nullptr, *date4_ = nullptr;
    QLineEdit *customer_filter_ = nullptr, *attach_filter_ = nullptr;
    QComboBox* result_filter_ = nullptr;
    widgets::lookup_combo* project_filter_ = nullptr;
    QLabel* label_ = nullptr;
};

void register_marketing_screens();

}  // namespace salesmgmt
