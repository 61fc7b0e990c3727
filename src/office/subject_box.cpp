#include "office/subject_box.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPointer>

namespace office {

namespace {

void show_rows(QListView* rows, const QString& text) {
    if (!rows || !rows->model()) return;
    const QAbstractItemModel* m = rows->model();
    for (int i = 0; i < m->rowCount(); ++i)
        rows->setRowHidden(i, !text.isEmpty() &&
                                  !m->index(i, rows->modelColumn()).data().toString().contains(text, Qt::CaseInsensitive));
}

// Watches the box's line for F9 and the list's window for its closing. Only the list and its
// window are kept, never the box, so events that come while the box is being destroyed touch
// nothing of it.
class f9_filter : public QObject {
public:
    f9_filter(QObject* owner, QComboBox* box, QListView* rows, f9_narrowing lasts)
        : QObject(owner), box_(box), rows_(rows), popup_(rows ? rows->window() : nullptr), lasts_(lasts) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == popup_) {
            // The list opens whole the next time: cleared as it closes, or as it opens again
            // other than by F9.
            const QEvent::Type clears = lasts_ == f9_narrowing::until_closed ? QEvent::Hide : QEvent::Show;
            if (e->type() == clears && !narrowing_) show_rows(rows_, {});
            return false;
        }
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F9 && box_) {
            const QString typed = box_->currentText();
            show_rows(rows_, typed.trimmed());
            if (!typed.trimmed().isEmpty()) {
                narrowing_ = true;
                box_->showPopup();
                narrowing_ = false;
            }
            box_->setEditText(typed);
            return true;
        }
        return false;
    }

private:
    QPointer<QComboBox> box_;
    QPointer<QListView> rows_;
    QPointer<QWidget> popup_;
    f9_narrowing lasts_;
    bool narrowing_ = false;
};

}  // namespace

void filter_items_on_f9(QComboBox* box, f9_narrowing lasts) {
    if (!box || !box->lineEdit()) return;
    auto* rows = qobject_cast<QListView*>(box->view());
    auto* filter = new f9_filter(box->lineEdit(), box, rows, lasts);
    // The box keeps the focus and hands its keys to the line edit past the line edit's filters.
    box->installEventFilter(filter);
    box->lineEdit()->installEventFilter(filter);
    if (rows) rows->window()->installEventFilter(filter);
}

}  // namespace office
