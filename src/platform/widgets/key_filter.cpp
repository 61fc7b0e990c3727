#include "platform/widgets/key_filter.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include "platform/widgets/text_format.h"
#include "platform/widgets/widget_messages.h"

namespace widgets {

typed_key judge_key(const QKeyEvent* e, const key_rule& rule) {
    if (e->matches(QKeySequence::Copy) || e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Cut) ||
        e->matches(QKeySequence::SelectAll) || e->matches(QKeySequence::Undo) || e->matches(QKeySequence::Redo))
        return typed_key::pass;
    // A key that only acts with Ctrl or Alt (a shortcut) types nothing here.
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return typed_key::pass;
    const QString typed = e->text();
    if (typed.isEmpty() || !typed[0].isPrint()) return typed_key::pass;
    const QString ascii = to_ascii_digits(typed);
    bool ok = true;
    if (rule) {
        try {
            for (QChar c : ascii) ok = ok && rule(c);
        } catch (...) {
            ok = false;
        }
    }
    if (!ok) return typed_key::refused;
    return ascii == typed ? typed_key::pass : typed_key::as_ascii;
}

void send_as_ascii(QWidget* target, const QKeyEvent* e) {
    QKeyEvent mapped(e->type(), e->key(), e->modifiers(), to_ascii_digits(e->text()), e->isAutoRepeat(),
                     ushort(e->count()));
    QCoreApplication::sendEvent(target, &mapped);
}

namespace {

class key_rule_filter : public QObject {
public:
    key_rule_filter(key_rule rule, QObject* parent) : QObject(parent), rule_(std::move(rule)) {}

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::KeyPress || mapping_) return QObject::eventFilter(watched, e);
        auto* key = static_cast<QKeyEvent*>(e);
        switch (judge_key(key, rule_)) {
            case typed_key::pass:
                return false;
            case typed_key::refused:
                refuse_key();
                return true;
            case typed_key::as_ascii:
                if (auto* w = qobject_cast<QWidget*>(watched)) {
                    mapping_ = true;
                    send_as_ascii(w, key);
                    mapping_ = false;
                }
                return true;
        }
        return false;
    }

private:
    key_rule rule_;
    bool mapping_ = false;
};

}  // namespace

void filter_keys(QWidget* box, key_rule rule) {
    if (box) box->installEventFilter(new key_rule_filter(std::move(rule), box));
}

}  // namespace widgets
