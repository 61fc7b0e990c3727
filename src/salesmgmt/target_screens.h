#pragma once

#include "platform/db/row_set.h"

// The sales targets screen `sale_bojeh` (twelve tabs: the company, a sales centre, a sales agent
// and a sales manager, each by year, month and season) and the target control `sale_bojeh_part`
// (the same twelve, each set against the final invoices of its scope and period). The work is
// target_store's.

#include <QWidget>
#include <array>

#include "library/lookup_catalogue.h"
#include "salesmgmt/target_store.h"

class QComboBox;
class QLabel;
class QTabWidget;
struct session_state;

namespace report {
struct report_document;
}

namespace widgets {
class data_grid;
class jalali_date_edit;
class lookup_combo;
}  // namespace widgets

namespace salesmgmt {

// What one of the twelve tabs is: its scope, its period (0 year, 1 month, 2 season), and the
// numbers of its scope picker (1 to 3 within the scope) and period combo (1 to 4 by scope).
struct target_tab {
    int number = 1;
    target_scope scope = target_scope::company;
    int period = 0;
};
target_tab target_tab_of(int number);

// The controls both screens build per tab.
struct target_tab_controls {
    widgets::data_grid* grid = nullptr;
    widgets::lookup_combo* picker = nullptr;  // none on the company tabs
    QComboBox* period = nullptr;              // month or season combo; none on the year tabs
    widgets::jalali_date_edit* to_date = nullptr;  // the control's year tabs
};

class sales_target_screen : public QWidget {
    Q_OBJECT
public:
    explicit sales_target_screen(session_state& s, QWidget* parent = nullptr);

    // The key of tab n as its picker and combo hold it; nothing when its picker is empty, and a
    // refusal with the invalid-entry message when its text is not the name of its current entry.
    std::optional<target_key> key_of(int tab) const;
    void load_targets(int tab);
    // The save button of tab n: checks, asks, saves and reloads; true when saved.
    bool save(int tab);
    void copy_to_clip(int tab);
    void copy_from_clip(int tab);
    // The grid's rows as lines.
    std::vector<target_line> lines_of(int tab) const;
    const target_tab_controls& tab(int n) const { return tabs_[std::size_t(n - 1)]; }
    // The lines the last load read, whichever tab it was (what the print shows): `part`,
    // `part_name`, `quantity`, `fee`, `amount`, `CENTER`.
    const db::row_set& last_loaded() const { return last_loaded_; }

private:
    void recompute(int tab, int row, const QString& column);

    session_state& s_;
    lookup_lists lookups_;
    std::array<target_tab_controls, 12> tabs_;
    // The memory of the copy buttons: the cells of the copied rows, kept as they were typed.
    std::vector<QStringList> clip_;
    db::row_set last_loaded_;
    bool activated_ = false;

protected:
    void changeEvent(QEvent* e) override;
};

class target_control_screen : public QWidget {
    Q_OBJECT
public:
    explicit target_control_screen(session_state& s, QWidget* parent = nullptr);
    // The m_calc button of tab n; false after a refusal.
    bool calculate(int tab);
    const target_tab_controls& tab(int n) const { return tabs_[std::size_t(n - 1)]; }
    QLabel* total(const QString& name) const;
    // The tab in front: the scope tab's period tab (1 to 12).
    int active_tab() const;
    // The period and scope lines of tab n, from its controls as they stand.
    QString period_line(int n) const;
    QString scope_line(int n) const;

private:
    session_state& s_;
    std::array<target_tab_controls, 12> tabs_;
};

// The printed layouts: the targets' last loaded lines, and the front tab of the control.
report::report_document sales_target_document(sales_target_screen& screen, QString* message = nullptr);
report::report_document target_control_document(target_control_screen& screen, QString* message = nullptr);

void register_target_screens();

}  // namespace salesmgmt
