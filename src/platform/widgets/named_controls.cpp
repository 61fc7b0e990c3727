#include "platform/widgets/named_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"

namespace widgets {

namespace {

template <class Widget>
Widget* named(Widget* w, const char* name) {
    if (name) w->setObjectName(QString::fromLatin1(name));
    return w;
}

}  // namespace

QLineEdit* text_box(QWidget* parent, const char* name, int max_length, bool hidden) {
    auto* e = named(new QLineEdit(parent), name);
    if (max_length > 0) e->setMaxLength(max_length);
    if (hidden) e->hide();
    return e;
}

QLineEdit* read_only_box(QWidget* parent, const char* name, int max_length) {
    QLineEdit* e = text_box(parent, name, max_length);
    e->setReadOnly(true);
    return e;
}

QCheckBox* check_box(QWidget* parent, const char* name, const QString& caption) {
    return named(new QCheckBox(caption, parent), name);
}

QPushButton* push_button(QWidget* parent, const char* name, const QString& caption) {
    return named(new QPushButton(caption, parent), name);
}

QLabel* caption_label(QWidget* parent, const char* name, const QString& text) {
    return named(new QLabel(text, parent), name);
}

QComboBox* choice_combo(QWidget* parent, const char* name, const QStringList& items) {
    auto* c = named(new QComboBox(parent), name);
    c->addItems(items);
    c->setCurrentIndex(-1);
    return c;
}

lookup_combo* lookup_box(QWidget* parent, const char* name, int min_width) {
    auto* c = named(new lookup_combo(parent), name);
    if (min_width > 0) c->setMinimumWidth(min_width);
    return c;
}

jalali_date_edit* date_box(QWidget* parent, const char* name) {
    return named(new jalali_date_edit(parent), name);
}

}  // namespace widgets
