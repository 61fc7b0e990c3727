#pragma once

// The controls of the item screen's tabs as its source files build them: named boxes, pickers
// that read their list again when dropped down, and the display forms of stored numbers.

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QGuiApplication>
#include <QMdiArea>
#include <QScreen>
#include <QTimer>
#include <functional>

#include "library/show_form.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/widgets_style.h"

#include "masterdata/stock_part_record.h"
#include "platform/widgets/text_format.h"

namespace masterdata::stock_part_controls {

inline const int item_pictures = 40;  // `no_sanad` of the item pictures

// A coded-list picker: its list is read again each time the user opens it.
class list_picker : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> before_popup;
    // Called when the focus goes to another control of the window and the box's text did not end
    // an edit: Qt ends an edit once, so that leaving a second time with the same text would
    // otherwise pass unseen.
    std::function<void()> left_unedited;
    // Called once the user has closed the box's list, after the entry chosen in it (if any) has
    // become the box's value.
    std::function<void()> list_closed;
    int edits_finished = 0;
    void showPopup() override {
        if (before_popup) before_popup();
        QComboBox::showPopup();
    }
    void hidePopup() override {
        QComboBox::hidePopup();
        // The list hides before the entry chosen in it is taken.
        if (list_closed) QTimer::singleShot(0, this, [this] { list_closed(); });
    }

protected:
    void focusOutEvent(QFocusEvent* e) override {
        const int before = edits_finished;
        QComboBox::focusOutEvent(e);
        if (edits_finished == before && left_unedited && e->reason() != Qt::PopupFocusReason &&
            e->reason() != Qt::ActiveWindowFocusReason)
            left_unedited();
    }
};

inline QComboBox* picker(QWidget* parent, const char* name) {
    auto* c = new list_picker(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    QObject::connect(c->lineEdit(), &QLineEdit::editingFinished, c, [c] { ++c->edits_finished; });
    widgets::exact_typing(c);
    return c;
}

inline QString whole_text(qint64 v) {
    return v == 0 ? QString() : widgets::format_number(QString::number(v), QStringLiteral("###,###"));
}
inline QString hundredths_text(qint64 v, const char* pattern) {
    return widgets::format_number(text::hundredths_literal(v), QString::fromLatin1(pattern));
}

// Gives a screen the size its content needs, but no more than the work area holds once the
// screen has been enlarged by the zoom factor; what does not fit then scrolls.
inline void fit_to_work_area(QWidget* screen, QSize wanted, int zoom) {
    QSize room;
    if (QMdiArea* area = mdi_area())
        room = area->viewport()->size() - QSize(16, 40);  // the child window's frame and title
    else if (QScreen* display = QGuiApplication::primaryScreen())
        room = display->availableGeometry().size() - QSize(16, 40);
    if (room.isValid() && room.width() > 0 && room.height() > 0) {
        const double f = widgets::widgets_style::factor(zoom);
        wanted = wanted.boundedTo(QSize(int(room.width() / f), int(room.height() / f)));
    }
    screen->resize(wanted);
}

}  // namespace masterdata::stock_part_controls
