#pragma once

// A picture tab of the document screens (the service documents, the purchase requests): the viewer `ImgEdit<k>` with the buttons "انتخاب"
// (`mfind`), "اسكنر" (`mscanner`), "پاك كن" (`mclear`), "بزرگ نمايي" (`mzoom`), print (`mprint`),
// "ذخيره تصوير" (`picture_save`) and "حذف تصوير" (`picture_delete`), their names carrying the
// tab's suffix ("" or "1"). The tab chooses, clears, fits and prints by itself; storing and
// deleting are the screen's, through the store.
//
// Printing goes through the report engine with the layout `sale_pas_picture` (a page holding
// one picture box, fitted keeping the picture's shape) after the user's confirmation and the
// print dialog; a failure gives " امکان پرينت تصوير وجود ندارد ", and so does a cancelled
// dialog on the screens that count a cancel as a failed print (`cancel_refused`).

#include <QImage>
#include <QString>

#include "platform/report/report_page.h"

class QPushButton;
class QWidget;
struct session_state;

namespace widgets {
class picture_panel;
}

namespace documents {

inline const QString picture_layout = QStringLiteral("sale_pas_picture");

struct picture_tab {
    QWidget* page = nullptr;
    widgets::picture_panel* view = nullptr;
    QPushButton* save = nullptr;
    QPushButton* remove = nullptr;
};

// `viewer` is the viewer's name, `suffix` that of the buttons; `with_print` adds the print button
// `mprint` (a tab without it has the other six).
picture_tab make_picture_tab(QWidget* screen, session_state& s, const QString& viewer, const QString& suffix,
                             bool cancel_refused = false, bool with_print = true);

// The printed page of a picture: the layout's picture box holds it, centred and shrunk to keep
// its shape. `message` tells of a user's copy of the layout that could not be read.
report::report_document render_picture(const QImage& picture, const session_state& s, QString* message = nullptr);
// The print button: confirmation, print dialog, print.
void print_picture(QWidget* screen, const session_state& s, const QImage& picture, bool cancel_refused = false);

}  // namespace documents
