#include "masterdata/base_data/settings_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>

#include "library/show_form.h"
#include "masterdata/screen_prompts.h"

namespace masterdata::base_data {

namespace {

// "شماره 3" stands for 3 in the layout drop-downs; other items stand for themselves.
QVariant item_value(const QString& item) {
    static const QString prefix = QStringLiteral("شماره ");
    if (item.startsWith(prefix)) return item.mid(prefix.size()).trimmed().toLongLong();
    return item.trimmed();
}

}  // namespace

settings_form::settings_form(QTabWidget* tabs, const QStringList& page_captions,
                             const std::vector<setup_control>& controls)
    : table_(controls) {
    std::vector<QFormLayout*> forms;
    for (const QString& p : page_captions) {
        auto* page = new QWidget;
        forms.push_back(new QFormLayout(page));
        tabs->addTab(page, p);
    }
    for (const setup_control& c : table_) {
        QWidget* w = nullptr;
        QFormLayout* form = forms[c.page - 1];
        switch (c.kind) {
            case setup_control::check:
            case setup_control::locked:
            case setup_control::excl: {
                auto* box = new QCheckBox(c.caption);
                if (c.kind == setup_control::locked) {
                    box->setChecked(true);
                    box->setEnabled(false);
                    box->setFocusPolicy(Qt::NoFocus);
                }
                form->addRow(box);
                w = box;
                break;
            }
            case setup_control::text:
            case setup_control::account: {
                auto* e = new QLineEdit;
                e->setMaxLength(20);
                form->addRow(c.caption, e);
                w = e;
                break;
            }
            case setup_control::number: {
                auto* n = new QSpinBox;
                n->setRange(0, 999999999);
                form->addRow(c.caption, n);
                w = n;
                break;
            }
            case setup_control::combo_fixed: {
                auto* b = new QComboBox;
                b->addItems(c.items.split(QLatin1Char('|')));
                b->setEnabled(b->count() > 1);  // a single fixed item is shown, not chosen
                form->addRow(c.caption, b);
                w = b;
                break;
            }
        }
        w->setObjectName(QString::fromLatin1(c.control));
        controls_.insert(w->objectName(), w);
    }
    // Exclusive boxes: ticking one unticks the others of its column.
    for (const setup_control& c : table_) {
        if (c.kind != setup_control::excl) continue;
        auto* box = static_cast<QCheckBox*>(controls_.value(QString::fromLatin1(c.control)));
        const QString column = QString::fromLatin1(c.column);
        QObject::connect(box, &QCheckBox::toggled, box, [this, box, column](bool on) {
            if (!on) return;
            for (const setup_control& o : table_)
                if (o.kind == setup_control::excl && QString::fromLatin1(o.column) == column &&
                    controls_.value(QString::fromLatin1(o.control)) != box)
                    static_cast<QCheckBox*>(controls_.value(QString::fromLatin1(o.control)))->setChecked(false);
        });
    }
}

void settings_form::show(const getter& get) {
    for (const setup_control& c : table_) {
        QWidget* w = controls_.value(QString::fromLatin1(c.control));
        const QVariant v = get(QString::fromLatin1(c.column));
        switch (c.kind) {
            case setup_control::check:
                static_cast<QCheckBox*>(w)->setChecked(v.toLongLong() == 1);
                break;
            case setup_control::locked:
                break;
            case setup_control::excl:
                static_cast<QCheckBox*>(w)->setChecked(v.toLongLong() == c.value);
                break;
            case setup_control::text:
            case setup_control::account:
                static_cast<QLineEdit*>(w)->setText(v.toString().trimmed());
                break;
            case setup_control::number:
                static_cast<QSpinBox*>(w)->setValue(int(v.toLongLong()));
                break;
            case setup_control::combo_fixed: {
                auto* b = static_cast<QComboBox*>(w);
                int at = 0;
                for (int i = 0; i < b->count(); ++i)
                    if (item_value(b->itemText(i)).toString() == v.toString().trimmed()) at = i;
                b->setCurrentIndex(at);
                break;
            }
        }
    }
}

void settings_form::read(const setter& set) const {
    QHash<QString, int> exclusive;  // column -> value of the ticked box (0 when none)
    for (const setup_control& c : table_) {
        QWidget* w = controls_.value(QString::fromLatin1(c.control));
        const QString column = QString::fromLatin1(c.column);
        switch (c.kind) {
            case setup_control::check:
                set(column, static_cast<QCheckBox*>(w)->isChecked() ? 1 : 0);
                break;
            case setup_control::locked:
                set(column, 1);
                break;
            case setup_control::excl:
                if (!exclusive.contains(column)) exclusive.insert(column, 0);
                if (static_cast<QCheckBox*>(w)->isChecked()) exclusive[column] = c.value;
                break;
            case setup_control::text:
            case setup_control::account:
                set(column, static_cast<QLineEdit*>(w)->text().trimmed());
                break;
            case setup_control::number:
                set(column, static_cast<QSpinBox*>(w)->value());
                break;
            case setup_control::combo_fixed:
                set(column, item_value(static_cast<QComboBox*>(w)->currentText()));
                break;
        }
    }
    for (auto it = exclusive.constBegin(); it != exclusive.constEnd(); ++it) set(it.key(), it.value());
    // The new-document date pair: the second box stands for every value but the first's.
    if (exclusive.contains(QStringLiteral("add_new_date")) && exclusive.value(QStringLiteral("add_new_date")) == 0)
        set(QStringLiteral("add_new_date"), 2);
}

void run_price_recalculation(QWidget* owner, const QString& control, const std::function<void()>& work) {
    if (!prompts().yes_no(owner, QStringLiteral("توجه داشته باشيد اين عمل  يك پردازش وقت گير ميباشد..... ادامه ")))
        return;
    begin_busy();
    try {
        work();
    } catch (...) {
        end_busy();
        prompts().error(owner, std::current_exception(), control);
        return;
    }
    end_busy();
    prompts().notice(owner, QStringLiteral(" پردازش پايان گرفت "));
}

}  // namespace masterdata::base_data
