#include "platform/widgets/line_box.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTimer>

namespace widgets {

namespace {

// While a box holds a text longer than its own length, its own length and the length it grew to.
constexpr const char* own_length_key = "typing_length";
constexpr const char* grown_length_key = "grown_length";
constexpr const char* watched_key = "typing_length_watched";

// Sets a box's length where it differs, keeping the cursor and the selection where they are (the
// toolkit puts the cursor at the end whenever the length is set).
void set_length(QLineEdit* box, int length) {
    if (box->maxLength() == length) return;
    const int cursor = box->cursorPosition();
    const int start = box->selectionStart();
    const int chosen = int(box->selectedText().size());
    box->setMaxLength(length);
    if (start >= 0 && chosen > 0) {
        // The selection runs towards the cursor.
        if (cursor == start) box->setSelection(start + chosen, -chosen);
        else box->setSelection(start, chosen);
    } else {
        box->setCursorPosition(cursor);
    }
}

void fit(QLineEdit* box, int own, qsizetype text_size) {
    if (text_size > own) {
        set_length(box, int(text_size));
        box->setProperty(own_length_key, own);
        box->setProperty(grown_length_key, int(text_size));
        if (!box->property(watched_key).toBool()) {
            box->setProperty(watched_key, true);
            // A text that fits again, shortened by the user or put by the program, gives the box
            // its own length back.
            QObject::connect(box, &QLineEdit::textChanged, box,
                             [box] { fit(box, typing_length(box), box->text().size()); });
        }
    } else {
        set_length(box, own);
        box->setProperty(own_length_key, QVariant());
        box->setProperty(grown_length_key, QVariant());
    }
}

// Qt ends an edit on leaving only when the text changed since the edit last ended: the watch runs
// the action on every leave itself, and on the end of an edit only when no leave reports it (Return).
class leave_watch : public QObject {
public:
    leave_watch(QLineEdit* box, std::function<void()> left) : QObject(box), left_(std::move(left)) {
        box->installEventFilter(this);
        connect(box, &QLineEdit::editingFinished, this, [this] {
            if (!in_focus_out_) left_();
        });
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::FocusIn) {
            in_focus_out_ = false;
        } else if (e->type() == QEvent::FocusOut) {
            const Qt::FocusReason why = static_cast<QFocusEvent*>(e)->reason();
            if (why != Qt::PopupFocusReason && why != Qt::ActiveWindowFocusReason) left_();
            // The end of an edit that this focus change reports, before the events go on, is the
            // leave just handled (or no leave at all).
            in_focus_out_ = true;
            QTimer::singleShot(0, this, [this] { in_focus_out_ = false; });
        }
        return false;
    }

private:
    std::function<void()> left_;
    bool in_focus_out_ = false;
};

}  // namespace

int typing_length(const QLineEdit* box) {
    const QVariant own = box->property(own_length_key);
    // A length set on the box since it grew is its own length.
    if (own.isValid() && box->property(grown_length_key).toInt() == box->maxLength()) return own.toInt();
    return box->maxLength();
}

void set_typing_length(QLineEdit* box, int length) {
    fit(box, length, box->text().size());
}

void show_whole(QLineEdit* box, const QString& text) {
    fit(box, typing_length(box), text.size());
    box->setText(text);
}

void on_every_leave(QLineEdit* box, std::function<void()> left) {
    new leave_watch(box, std::move(left));
}

}  // namespace widgets
