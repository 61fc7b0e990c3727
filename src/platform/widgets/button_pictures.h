#pragma once

// The pictures the screens show on their buttons and beside their panels, one for each use, so
// that a use looks the same on every screen. Most come from the style's own set; those the style
// has no picture for (the lock of the finalising dialogs, the moved document) are drawn here.

#include <QAnyStringView>
#include <QIcon>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace widgets {

enum class picture {
    confirm,          // a dialog's confirm or run button
    cancel,           // a dialog's close or cancel button
    save,             // save and close
    remark,           // the remark box's button
    stored,           // a disk: the automation notice, the reply panel
    linked_document,  // opens a document linked to the one shown (its stock slip, its voucher)
    ledger,           // the accounting book
    final_document,   // the finalise button of a final document
    open_document,    // the finalise button of a document not final yet
    locked,           // a closed lock: documents are finalised
    unlocked,         // an open lock: documents are taken back from final
    moved,            // a document moved to another serial
};

QIcon picture_of(picture p);

// A button showing `p`. Without a caption it is the picture alone and `tip` carries its words;
// with one, the caption stands beside the picture.
QPushButton* picture_button(QWidget* parent, QAnyStringView name, picture p, const QString& caption,
                            const QString& tip = {});
// Puts `p` on an existing button, beside its caption if it has one.
void show_picture(QPushButton* button, picture p);
// A picture that only decorates a panel, `size` pixels square.
QLabel* picture_label(QWidget* parent, QAnyStringView name, picture p, int size = 32);

}  // namespace widgets
