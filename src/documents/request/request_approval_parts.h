#pragma once

// The parts both request approval screens (purchase and goods) are built from: the marks row,
// the lines grid with the requested and approved quantities, the totals with the copy button,
// the inner tabs (both remarks, history, referrals), the browse buttons, and the reading of
// the approved lines and of the request to move to.

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "documents/request/request_lines.h"
#include "documents/request/request_store.h"

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QWidget;

class QPushButton;

namespace widgets {
class data_grid;
class picture_panel;
struct grid_column;
}  // namespace widgets

namespace documents {

// The approval's picture buttons of `screen`: save stores what `view` shows as the loaded
// request's approval picture (nothing shown removes it), delete asks and removes it. `loaded`
// gives the request on screen (none: the buttons do nothing), `store` its kind's store, and
// `saved` runs after a save with the request's serial.
void connect_approval_picture(QWidget* screen, widgets::picture_panel* view, QPushButton* save, QPushButton* remove,
                              const std::function<const loaded_request*()>& loaded,
                              const std::function<request_store()>& store, const std::function<void(qint64)>& saved);

// The box `find` that the number `serial` opens on a double-click, to go to a request by its
// number through `go_to` (false: no such request).
void attach_approval_go_to(QLineEdit* serial, QLineEdit* find, const std::function<bool()>& shown,
                           const std::function<bool(qint64)>& go_to);

// The approval mark `mtayid`, the approver, the approval date and the cancelled mark (shown only).
struct approval_marks {
    QCheckBox* tayid = nullptr;
    QLineEdit* approver = nullptr;
    QLineEdit* date = nullptr;
    QCheckBox* batel = nullptr;
    QHBoxLayout* row = nullptr;
};
approval_marks make_approval_marks(QWidget* parent);

// The widths of the lines grid's columns that differ between the kinds.
struct approval_widths {
    int part_name = 220, quantity = 90, centre = 60, description = 180;
};
// The lines description of the approval grid `name` (the widths matter only to its columns).
line_description<request_line> approval_lines(const QString& name, const approval_widths& w);
// The lines grid `name`: only the approved quantity is typed, a typed value that is no number is
// refused with its message and cleared, and `totals` runs after each change.
widgets::data_grid* make_approval_lines(QWidget* parent, const QString& name, const approval_widths& w,
                                        const std::function<void()>& totals);

// The copy button `SSCommand1` (the requested quantity into each line with none approved) and
// the two totals.
struct approval_totals {
    QLabel* sum = nullptr;
    QLabel* sum_ok = nullptr;
    QHBoxLayout* row = nullptr;
    void show(const widgets::data_grid* lines) const;
};
approval_totals make_approval_totals(QWidget* parent, widgets::data_grid* lines, const std::function<void()>& totals);

// The inner tabs: the requester's remark (read only), the approver's, the history (with the
// widths of its user and time columns) and the referrals.
struct approval_tabs {
    QTabWidget* tabs = nullptr;
    QPlainTextEdit* attach = nullptr;
    QPlainTextEdit* attach_ok = nullptr;
    widgets::data_grid* history = nullptr;
    widgets::data_grid* referrals = nullptr;
};
approval_tabs make_approval_tabs(QWidget* parent, int user_width, int time_width);

// The browse buttons `m_first` to `m_last` (each runs `move` with its name) and `m_update`.
QHBoxLayout* make_approval_buttons(QWidget* parent, const std::function<void(const QString&)>& move,
                                   const std::function<void()>& save);

// The loaded request's lines and referrals shown.
void show_approval_lines(widgets::data_grid* lines, const request_record& r);
void show_referrals(widgets::data_grid* grid, const std::vector<document_referral>& referrals);

// The lines as typed (a line without an item is left out); a quantity that is no number throws
// `refusal` naming the line and the grid.
std::vector<request_line> read_approval_lines(const widgets::data_grid* lines);

// The request a browse button leads to from `shown`: within the search result when it lists any,
// else among all the company's requests; nullopt when there is none.
std::optional<qint64> approval_target(request_store& store, widgets::data_grid* results, qint64 shown,
                                      const QString& button);

}  // namespace documents
