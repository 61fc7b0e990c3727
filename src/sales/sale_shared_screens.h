#pragma once

// The sales screens that the purchase screens open over their own documents: the treasury list of
// an invoice (sale_nagad.h) and the serial sheet of a line (sale_sanad_serial.h). The purchase
// screens do not link the sales screens: the program installs the sales side's openers at start
// (sales::install_shared_screens); asked for before then, they refuse with a logic error.

#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

#include "sales/sale_invoice_serials.h"
#include "sales/sale_invoice_treasury.h"

class QWidget;
struct session_state;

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
    bool remarks_list = true;    // the remarks list dropping down in the remark cell
    int top_divisor = 0;         // placed 1/top_divisor of the free height down (0: the frame's place)
    bool shows_position = false;  // the grid's row and row count go to the main window's record boxes
    int range_length = 20;        // characters the four range boxes take
    bool quantities_limited = false;  // the quantity list, like the serial lists, takes 3000 characters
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

struct shared_screens {
    // Shows the treasury list of the document `factor` names as a child window, or brings the
    // open one to the front; answers the list's window.
    std::function<QWidget*(session_state& session, const QString& factor, treasury_link link)> open_treasury_list;
    // Shows the serial sheet of one line modally over `parent`; answers the lists to write into
    // the line, or nullopt when it was closed without them.
    std::function<std::optional<serial_lists>(session_state& session, const QString& part, const QString& part_name,
                                              const serial_lists& lists, QWidget* parent, serial_sheet_look look)>
        edit_serials;
};

namespace detail {
inline shared_screens& installed_shared_screens() {
    static shared_screens screens;
    return screens;
}
}  // namespace detail

inline void set_shared_screens(shared_screens screens) {
    detail::installed_shared_screens() = std::move(screens);
}

// The installed openers; throws std::logic_error while none is installed.
inline const shared_screens& installed_shared_screens() {
    const shared_screens& s = detail::installed_shared_screens();
    if (!s.open_treasury_list || !s.edit_serials) throw std::logic_error("the shared sales screens are not installed");
    return s;
}

}  // namespace sales
