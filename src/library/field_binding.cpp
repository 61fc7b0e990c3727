#include "library/field_binding.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <stdexcept>

#include "library/refusal.h"
#include "library/screen_description.h"
#include "platform/widgets/amount_edit.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/line_box.h"
#include "platform/widgets/masked_edit.h"
#include "platform/widgets/text_format.h"

namespace fields {

namespace {

[[noreturn]] void unknown_kind(QWidget* w) {
    throw std::logic_error("field binding: control " + w->objectName().toStdString() + " of class " +
                           std::string(w->metaObject()->className()) + " holds no value");
}

QString not_a_number_text(const QString& typed) {
    return QStringLiteral("«%1» عدد معتبري نيست ..... لطفا مجدد وارد نماييد").arg(typed.trimmed());
}
QString too_many_places_text(const QString& typed, int decimals) {
    if (decimals == 0) return QStringLiteral("«%1» بايد عدد صحيح و بدون اعشار باشد").arg(typed.trimmed());
    return QStringLiteral("«%1» بيش از %2 رقم اعشار دارد").arg(typed.trimmed()).arg(decimals);
}

}  // namespace

QWidget* control(QWidget* screen, const QString& name) {
    QWidget* w = screen ? screen->findChild<QWidget*>(name) : nullptr;
    if (!w) throw std::logic_error("field binding: no control named " + name.toStdString());
    return w;
}

void put_text(QWidget* w, const QString& text) {
    if (auto* d = qobject_cast<widgets::jalali_date_edit*>(w)) {
        d->set_date_text(text.isEmpty() ? widgets::jalali_date_edit::empty_date : text);
    } else if (auto* m = qobject_cast<widgets::masked_edit*>(w)) {
        m->set_masked_text(text);
    } else if (auto* a = qobject_cast<widgets::amount_edit*>(w)) {
        a->set_plain_text(text);
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        // A stored value is shown whole, whatever the box lets the user type.
        widgets::show_whole(e, text);
        e->setCursorPosition(0);
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
        fields::show_stored_text(p, text);
    } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
        t->setPlainText(text);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (c->isEditable())
            c->setEditText(text);
        else
            c->setCurrentIndex(c->findText(text));
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        l->setText(text);
    } else {
        unknown_kind(w);
    }
}

QString take_text(QWidget* w) {
    if (auto* d = qobject_cast<widgets::jalali_date_edit*>(w)) return d->date_text();
    if (auto* m = qobject_cast<widgets::masked_edit*>(w)) return m->masked_text();
    if (auto* a = qobject_cast<widgets::amount_edit*>(w)) return a->plain_text();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return p->toPlainText();
    if (auto* t = qobject_cast<QTextEdit*>(w)) return t->toPlainText();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    unknown_kind(w);
}

void put_flag(QWidget* w, bool on) {
    auto* b = qobject_cast<QAbstractButton*>(w);
    if (!b) unknown_kind(w);
    // A radio button of a group takes no untick while it is the group's ticked one: it is
    // released from the group's exclusivity for the untick.
    const bool exclusive = b->autoExclusive();
    if (!on && exclusive) b->setAutoExclusive(false);
    b->setChecked(on);
    if (!on && exclusive) b->setAutoExclusive(true);
}

bool take_flag(QWidget* w) {
    auto* b = qobject_cast<QAbstractButton*>(w);
    if (!b) unknown_kind(w);
    return b->isChecked();
}

void put_number(QWidget* w, const QString& plain, const QString& format) {
    // An amount box groups its digits itself.
    if (qobject_cast<widgets::amount_edit*>(w) || format.isEmpty()) {
        put_text(w, plain);
        return;
    }
    put_text(w, widgets::format_number(plain, format));
}

qint64 take_units(QWidget* w, int decimals) {
    const QString typed = take_text(w);
    if (auto u = parse_units(typed, decimals, false)) return *u;
    // Tell a number with too many places apart from text that is no number at all.
    const bool is_number = parse_units(typed, 18, true).has_value() || parse_units(typed, decimals, true).has_value();
    throw refusal(is_number ? too_many_places_text(typed, decimals) : not_a_number_text(typed), w->objectName());
}

void check_range(QWidget* w, qint64 v, qint64 low, qint64 high) {
    if (v < low || v > high) throw refusal(not_a_number_text(take_text(w)), w->objectName());
}

void clear_control(QWidget* w) {
    if (auto* d = qobject_cast<widgets::jalali_date_edit*>(w)) {
        d->clear_date();
    } else if (qobject_cast<QAbstractButton*>(w)) {
        put_flag(w, false);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (c->isEditable()) c->clearEditText();
        c->setCurrentIndex(-1);
    } else {
        put_text(w, QString());
    }
}

void make_exclusive(QWidget* screen, const QStringList& controls) {
    QList<QAbstractButton*> boxes;
    for (const QString& name : controls) {
        auto* b = qobject_cast<QAbstractButton*>(control(screen, name));
        if (!b) unknown_kind(control(screen, name));
        boxes << b;
    }
    for (QAbstractButton* b : boxes) {
        QObject::connect(b, &QAbstractButton::toggled, b, [b, boxes](bool on) {
            if (!on) return;
            for (QAbstractButton* other : boxes)
                if (other != b) other->setChecked(false);
        });
    }
}

}  // namespace fields
