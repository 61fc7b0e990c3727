#pragma once

#include <QDialog>
#include <functional>
#include <optional>

#include "sales/sale_invoice_serials.h"

struct session_state;

namespace widgets {
class data_grid;
class grid_drop_down;
}  // namespace widgets

namespace sales {

// What differs between the sheets of the sales and the purchase side: names, captions, the
// quantity column, and how the rows are packed. With `pack` set, a refusal keeps the sheet open
// with its rows and shows the message; without it the sales packing and its limits apply.
struct serial_sheet_look {
    QString name = QStringLiteral("sale_sanad_serial");
    QString caption = QStringLiteral("فرم اطلاعات مربوط به سريال كالا & فروش");
    QString layout_file = QStringLiteral("sale_sanad_serial.grd");
    bool quantities = true;      // the quantity column
    bool remarks_editor = true;  // the button that opens the remarks list for editing
    QString saved = QStringLiteral(" در اطلاعات فاكتور فروش ذخيره شد ");
    // Without `pack`: the refusal of lists longer than the line's columns take.
    QString too_long = QStringLiteral(" امكان انتقال به اطلاعات فاكتور فروش وجود ندارد ... لطفا تعداد رديفها را كاهش دهيد ");
    struct packed {
        std::optional<serial_lists> lists;
        QString message;
        int row = -1;
    };
    std::function<packed(const std::vector<serial_row>&)> pack;
};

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

}  // namespace sales
