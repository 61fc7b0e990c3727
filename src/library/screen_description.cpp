#include "library/screen_description.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTextCursor>
#include <algorithm>
#include <stdexcept>

#include "platform/widgets/input_rules.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/key_filter.h"
#include "platform/widgets/lookup_combo.h"

namespace fields {

namespace {
// The length of the stored text a box of several lines shows (see show_stored_text).
constexpr char stored_length[] = "stored_length";

// A box whose text must match `pattern`: a typed character the pattern cannot take is dropped with
// a beep (Persian digits are typed as ASCII ones), and a pasted text that does not match is kept
// out.
void take_pattern(QLineEdit* e, const QString& pattern) {
    const QRegularExpression whole(QRegularExpression::anchoredPattern(pattern));
    e->setValidator(new QRegularExpressionValidator(whole, e));
    widgets::filter_keys(e, [whole](QChar c) { return whole.match(QString(c)).hasMatch(); });
}

}  // namespace

QWidget* make_control(QWidget* parent, const control_entry& s) {
    QWidget* w = nullptr;
    switch (s.kind) {
    case control_kind::line:
    case control_kind::hidden: {
        auto* e = new QLineEdit(parent);
        if (!s.pattern.isEmpty()) take_pattern(e, s.pattern);
        if (s.kind == control_kind::hidden) e->hide();
        w = e;
        break;
    }
    case control_kind::remark:
        w = new QPlainTextEdit(parent);
        break;
    case control_kind::choice: {
        auto* c = new QComboBox(parent);
        c->addItems(s.items);
        // A fixed choice is taken from the opened list only: a typed letter or the wheel would
        // change it unseen.
        widgets::pick_only(c);
        w = c;
        break;
    }
    case control_kind::lookup: {
        auto* l = new widgets::lookup_combo(parent);
        l->setEditable(true);
        w = l;
        break;
    }
    case control_kind::label:
        w = new QLabel(parent);
        break;
    case control_kind::number: {
        auto* e = new QLineEdit(parent);
        if (!s.pattern.isEmpty()) take_pattern(e, s.pattern);
        w = e;
        break;
    }
    case control_kind::date:
        w = new widgets::jalali_date_edit(parent);
        break;
    case control_kind::flag:
        w = new QCheckBox(s.caption, parent);
        break;
    case control_kind::radio:
        w = new QRadioButton(s.caption, parent);
        break;
    case control_kind::own:
        throw std::logic_error("the screen makes its own control " + s.name.toStdString());
    }
    w->setObjectName(s.name);
    limit_length(w, s.length);
    return w;
}

void limit_length(QWidget* box, int length) {
    if (length <= 0) return;
    if (auto* e = qobject_cast<QLineEdit*>(box)) {
        e->setMaxLength(length);
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(box)) {
        QObject::connect(p, &QPlainTextEdit::textChanged, p, [p, length] {
            const QString text = p->toPlainText();
            if (text.isEmpty()) p->setProperty(stored_length, QVariant());  // an emptied box starts over
            // A longer stored text stays whole; typing never makes it longer than it was stored.
            const qsizetype allowed = std::max<qsizetype>(length, p->property(stored_length).toLongLong());
            if (text.size() <= allowed) return;
            const QSignalBlocker quiet(p);
            // What went past the limit is the end of what was just typed, before the cursor; a
            // text put in whole is cut at its end.
            QTextCursor typed = p->textCursor();
            const qsizetype excess = text.size() - allowed;
            if (typed.position() >= excess) {
                const int end = typed.position();
                typed.setPosition(int(end - excess));
                typed.setPosition(end, QTextCursor::KeepAnchor);
                typed.removeSelectedText();
                p->setTextCursor(typed);
            } else {
                p->setPlainText(text.left(allowed));
                p->moveCursor(QTextCursor::End);
            }
        });
    }
}

void show_stored_text(QPlainTextEdit* box, const QString& text) {
    box->setProperty(stored_length, qlonglong(text.size()));
    box->setPlainText(text);
}

}  // namespace fields
