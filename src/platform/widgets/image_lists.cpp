#include "platform/widgets/button_pictures.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLatin1StringView>
#include <QPushButton>
#include <QVariant>

#include <array>

namespace widgets {

namespace {

using enum picture;

// The image lists of the main window and of its hidden companion form, as the screens name them:
// the list, the picture's number in it (from 1) and the use it shows. A list of the same name on
// both windows holds the same pictures at the same numbers.
constexpr std::array table{
    // The record buttons: first, next, previous, last, delete, take back, save, new; 10 to 17
    // the same in their second look; 19 the exit button.
    listed_picture{"MAIN_IMAGELIST", 1, first},
    listed_picture{"MAIN_IMAGELIST", 2, next},
    listed_picture{"MAIN_IMAGELIST", 3, previous},
    listed_picture{"MAIN_IMAGELIST", 4, last},
    listed_picture{"MAIN_IMAGELIST", 5, erase},
    listed_picture{"MAIN_IMAGELIST", 6, take_back},
    listed_picture{"MAIN_IMAGELIST", 7, save},
    listed_picture{"MAIN_IMAGELIST", 8, append},
    listed_picture{"MAIN_IMAGELIST", 10, first, true},
    listed_picture{"MAIN_IMAGELIST", 11, next, true},
    listed_picture{"MAIN_IMAGELIST", 12, previous, true},
    listed_picture{"MAIN_IMAGELIST", 13, last, true},
    listed_picture{"MAIN_IMAGELIST", 14, erase, true},
    listed_picture{"MAIN_IMAGELIST", 15, take_back, true},
    listed_picture{"MAIN_IMAGELIST", 16, save, true},
    listed_picture{"MAIN_IMAGELIST", 17, append, true},
    listed_picture{"MAIN_IMAGELIST", 19, exit},
    // The general list of the screens' buttons.
    listed_picture{"ImageList1", 1, decoration},
    listed_picture{"ImageList1", 2, final_document},
    listed_picture{"ImageList1", 3, open_document},
    listed_picture{"ImageList1", 4, delete_row},
    listed_picture{"ImageList1", 5, insert_row},
    listed_picture{"ImageList1", 6, calculate},
    listed_picture{"ImageList1", 7, clear},
    listed_picture{"ImageList1", 9, ledger},
    listed_picture{"ImageList1", 12, sales_document},
    listed_picture{"ImageList1", 13, purchase_document},
    listed_picture{"ImageList1", 14, person},
    listed_picture{"ImageList1", 15, erase},
    listed_picture{"ImageList1", 16, item},
    listed_picture{"ImageList1", 17, request},
    listed_picture{"ImageList1", 18, cardex},
    listed_picture{"ImageList1", 19, treasury_document},
    listed_picture{"ImageList1", 21, save},
    listed_picture{"ImageList1", 34, copy_file},
    listed_picture{"ImageList1", 35, search},
    listed_picture{"ImageList1", 37, chart},
    listed_picture{"ImageList2", 2, folder},
    listed_picture{"ImageList3", 2, linked_document},
    // The toolbar's list: 11 print, 15 help.
    listed_picture{"main_icon", 11, print},
    listed_picture{"main_icon", 15, help},
    // The help screen's list: 1 the emblem of the software's maker, on the help printout.
    listed_picture{"arm_company", 1, decoration},
    // The dialogs' confirm and cancel buttons.
    listed_picture{"ok", 1, confirm},
    listed_picture{"ok", 2, cancel},
    // The picture tabs and the file and folder choosers.
    listed_picture{"scanner", 1, folder},
    listed_picture{"scanner", 3, scan},
    listed_picture{"scanner", 4, print},
    listed_picture{"scanner", 5, clear},
    listed_picture{"scanner", 6, zoom},
    listed_picture{"stock", 2, stock_slip},
    listed_picture{"disk", 4, stored},
    // The treasury list's buttons: 1-4 cash and cheques received and paid; 5, 6 the locks.
    listed_picture{"nagad", 1, cash_in},
    listed_picture{"nagad", 2, cash_out},
    listed_picture{"nagad", 3, cheque_in},
    listed_picture{"nagad", 4, cheque_out},
    listed_picture{"nagad", 5, locked},
    listed_picture{"nagad", 6, unlocked},
    listed_picture{"record", 1, record_voice},
    listed_picture{"record", 4, play},
    listed_picture{"record", 5, signature},
    listed_picture{"record", 6, show_signature},
    listed_picture{"ImageList1", 30, recipients},
    // The kind pictures of the office-automation items.
    listed_picture{"automation", 3, letter_in},
    listed_picture{"automation", 4, letter_out},
    listed_picture{"automation", 5, letter_internal},
    listed_picture{"automation", 6, archive},
    listed_picture{"automation", 7, workflow},
    listed_picture{"automation", 8, email},
    listed_picture{"automation", 9, fax},
    listed_picture{"automation", 10, decoration},
    listed_picture{"automation", 11, letter_draft},
    // The pictures beside the screens' headings; 3 the remark box's button.
    listed_picture{"tasvir", 1, decoration},
    listed_picture{"tasvir", 3, remark},
    listed_picture{"tasvir", 5, decoration},
    listed_picture{"tasvir", 6, decoration},
    listed_picture{"tasvir", 10, decoration},
    listed_picture{"tasvir", 20, decoration},
    listed_picture{"tasvir", 36, decoration},
    listed_picture{"tasvir", 44, decoration},
    listed_picture{"tasvir", 60, decoration},
};

QIcon faded_icon(const QIcon& icon) {
    QIcon out;
    for (int s : {16, 24, 32}) out.addPixmap(icon.pixmap(QSize(s, s), QIcon::Disabled));
    return out;
}

QIcon icon_of(const listed_picture& e) {
    const QIcon icon = picture_of(e.shows);
    return e.faded ? faded_icon(icon) : icon;
}

}  // namespace

std::span<const listed_picture> image_lists() {
    return table;
}

const listed_picture* find_listed(list_picture p) {
    if (!p) return nullptr;
    for (const listed_picture& e : table)
        if (e.number == p.number && QLatin1StringView(e.list) == QLatin1StringView(p.list)) return &e;
    return nullptr;
}

QIcon list_icon(list_picture p) {
    const listed_picture* e = find_listed(p);
    return e ? icon_of(*e) : QIcon();
}

void show_list_picture(QAbstractButton* button, list_picture p, list_picture second) {
    if (!button) return;
    const listed_picture* e = find_listed(p);
    button->setProperty("image_list", p ? QString::fromLatin1(p.list) : QString());
    button->setProperty("image_number", p ? p.number : 0);
    if (!e) {
        button->setIcon(QIcon());
        return;
    }
    QIcon icon = icon_of(*e);
    if (const listed_picture* s = find_listed(second)) {
        const QIcon other = icon_of(*s);
        for (int size : {16, 24, 32}) icon.addPixmap(other.pixmap(QSize(size, size)), QIcon::Disabled);
    }
    button->setIcon(icon);
}

QPushButton* list_button(QWidget* parent, QAnyStringView name, list_picture p, const QString& caption,
                         const QString& tip) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name.toString());
    show_list_picture(b, p);
    b->setIconSize(QSize(24, 24));
    // A button has a tip only where its screen gives one; a caption is not repeated as a tip.
    b->setToolTip(tip);
    if (caption.isEmpty()) b->setAccessibleName(tip);
    return b;
}

QLabel* list_label(QWidget* parent, QAnyStringView name, list_picture p, int size) {
    const listed_picture* e = find_listed(p);
    QLabel* l = picture_label(parent, name, e ? e->shows : picture::decoration, size);
    if (e)
        l->setPixmap(icon_of(*e).pixmap(size, size));
    else
        l->clear();
    l->setProperty("image_list", QString::fromLatin1(p.list));
    l->setProperty("image_number", p.number);
    return l;
}

shown_picture shown_list_picture(const QAbstractButton* button) {
    if (!button) return {};
    return {button->property("image_list").toString(), button->property("image_number").toInt()};
}

void keep_caption_alone(QAbstractButton* button) {
    if (button) button->setProperty("caption_alone", true);
}

bool caption_alone(const QAbstractButton* button) {
    return button && button->property("caption_alone").toBool();
}

}  // namespace widgets
