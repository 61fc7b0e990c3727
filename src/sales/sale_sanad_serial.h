#pragma once

#include <QDialog>
#include <optional>

#include "sales/sale_shared_screens.h"

struct session_state;

namespace widgets {
class data_grid;
class grid_drop_down;
}  // namespace widgets

namespace sales {

// The serial numbers of one invoice line "فرم اطلاعات مربوط به سريال كالا & فروش ": one row per
// unit or group of units (internal and external serial, warranty dates, remark, quantity). It
// keeps nothing in the database: the invoice screen hands it the line's six lists and, after a
// confirmation, takes back what written() holds.
class sale_sanad_serial : public QDialog {
    Q_OBJECT
public:
    sale_sanad_serial(session_state& session, const QString& part, const QString& part_name, const serial_lists& lists,
                      QWidget* parent = nullptr, serial_sheet_look look = {});

    // The lists to write into the line; nullopt when the dialog was closed without them.
    const std::optional<serial_lists>& written() const { return written_; }
    // The confirmation (`Command1`), without its question (the button asks first).
    void confirm();

private:
    std::vector<serial_row> rows() const;
    void fill_range(const char* column, const char* from, const char* to);
    void copy_down(const char* column, const QString& text);
    void read_remarks();

    session_state& session_;
    serial_sheet_look look_;
    widgets::data_grid* grid_ = nullptr;
    widgets::grid_drop_down* remarks_ = nullptr;
    std::optional<serial_lists> written_;
};

// Installs the treasury list and this sheet as the sales screens the purchase screens open
// (sale_shared_screens.h); called by the program at start.
void install_shared_screens();

}  // namespace sales
