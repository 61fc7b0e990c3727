#pragma once

// Small makers of the invoice screens' controls: each gives the widget its object name (the
// name the toolbar, the print fill and the tests find it by) and the behaviour every box of its
// kind has on these screens.

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "library/input_checks.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/text_format.h"

namespace sales {

inline QLineEdit* text_box(QWidget* parent, const char* name, int max_length = 0, bool hidden = false) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (max_length > 0) e->setMaxLength(max_length);
    if (hidden) e->hide();
    return e;
}

inline widgets::jalali_date_edit* date_edit(QWidget* parent, const char* name) {
    auto* d = new widgets::jalali_date_edit(parent);
    d->setObjectName(QString::fromLatin1(name));
    // A date box takes a valid Solar Hijri date or the empty date; the check shows its message.
    QObject::connect(d, &QLineEdit::editingFinished, d, [d] {
        if (d->isEnabled() && !validate_jalali_date(d->date_text())) d->setFocus();
    });
    return d;
}

inline widgets::lookup_combo* lookup(QWidget* parent, const char* name) {
    auto* c = new widgets::lookup_combo(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setMinimumWidth(170);
    return c;
}

// A combo that changes only by choosing from its list.
inline QComboBox* choice(QWidget* parent, const char* name, const QStringList& items) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->addItems(items);
    c->setCurrentIndex(-1);
    return c;
}

inline QCheckBox* check_box(QWidget* parent, const char* name, const QString& caption) {
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

inline QPushButton* push(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

inline QLabel* caption_label(QWidget* parent, const char* name, const QString& text) {
    auto* l = new QLabel(text, parent);
    if (name) l->setObjectName(QString::fromLatin1(name));
    return l;
}

// A range box of whole numbers: plain while it has the focus, grouped when it is left.
class whole_range_box : public QObject {
public:
    whole_range_box(QLineEdit* box, int edit_length, int shown_length)
        : QObject(box), box_(box), edit_(edit_length), shown_(shown_length) {
        filter_number_keys(box);
        box->setMaxLength(shown_length);
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::FocusIn) {
            box_->setText(whole_text(box_->text()));
            box_->setMaxLength(edit_);
            box_->setAlignment(Qt::AlignLeft);
        } else if (e->type() == QEvent::FocusOut) {
            const QString plain = whole_text(box_->text());
            box_->setMaxLength(shown_);
            box_->setText(plain.isEmpty() ? QString() : widgets::format_number(plain, QStringLiteral("###,###")));
            box_->setAlignment(Qt::AlignRight);
        }
        return false;
    }

private:
    // The typed number rounded to a whole number, without separators ('' when none is typed).
    static QString whole_text(const QString& text) {
        QString t = QString(text).remove(QLatin1Char(',')).trimmed();
        if (t.isEmpty()) return {};
        bool ok = false;
        const double v = t.toDouble(&ok);
        if (!ok) return t;  // left for the search to refuse
        return QString::number(qint64(v < 0 ? v - 0.5 : v + 0.5));
    }

    QLineEdit* box_;
    int edit_, shown_;
};

}  // namespace sales
