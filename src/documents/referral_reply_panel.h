#pragma once

// The reply tab "تاييد سند" of a review opened from the personal cartable: the marks `ok` and
// `not_ok`, the answer box `mpasokh` and `m_save` "ذخيره و خروج". Ticking a mark clears the other
// and puts the mark's answer into the box; the text can then be edited. The review tells the panel
// whether the document shown may be answered from the cartable item it was opened from, and how
// the answer is written. Sending asks first; when the cartable has closed meanwhile or its item is
// no longer about the document, nothing is written and the panel asks its review to close. A
// refused answer (no mark, no text, an item not the user's) leaves the review open for a
// correction; a failed write is rolled back and reported, and the review closes as after a sent
// answer, which the open cartable then shows on its row.

#include <QString>
#include <QWidget>
#include <functional>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace documents {

class referral_reply_panel : public QWidget {
    Q_OBJECT
public:
    struct answer {
        bool ok = false, not_ok = false;
        QString text;
    };
    struct hooks {
        // The answer box's text when the approval mark (`ok_mark`) or the rejection mark is ticked
        // or cleared.
        std::function<QString(bool ok_mark, bool ticked)> text_for_mark;
        // Whether the document shown may be answered from the cartable item.
        std::function<bool()> allowed;
        // Writes the answer in one transaction; throws `refusal` with nothing written. Answers the
        // cartable item's number, for the cartable to mark its row.
        std::function<qint64(const answer&)> write;
        int answer_length = 500;
        // The send button can be pressed whatever `allowed` says; pressed when it says no, it
        // only asks the review to close.
        bool always_pressable = false;
    };

    explicit referral_reply_panel(hooks h, QWidget* parent = nullptr);

    // Opens or closes the send button as `allowed` says now (open whatever it says when the
    // button is always pressable).
    void refresh();
    // Puts an answer already given into the box.
    void set_answer(const QString& text);
    // Whether the cartable that opened the review is still open, for a review opened from a
    // cartable of its own; otherwise the personal cartable's link says.
    void set_still_open(std::function<bool()> open) { still_open_ = std::move(open); }
    // The reply's words as a caption beside the marks, in the place of the reply's picture.
    void show_caption(const QString& text);

signals:
    // The answer was sent, or the cartable no longer is about this document: the review closes.
    void done();

private:
    void send();

    hooks hooks_;
    std::function<bool()> still_open_;
    QCheckBox* ok_ = nullptr;
    QCheckBox* not_ok_ = nullptr;
    QPlainTextEdit* mpasokh_ = nullptr;
    QPushButton* m_save_ = nullptr;
    QLabel* picture_ = nullptr;
};

}  // namespace documents
