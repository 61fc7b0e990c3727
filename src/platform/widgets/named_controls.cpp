/*
 * Creates the controls of the screens and gives each its settings before handing it back. Every
 * maker passes its new widget through one naming helper, directly or by way of another maker. A
 * given parent owns the widget through Qt's object tree; with a null parent that falls to the
 * caller. No state is kept between calls.
 */
#include "platform/widgets/named_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"

namespace widgets {

namespace {

template <class Widget>
Widget* named(Widget* w, QAnyStringView name) {
    // A null name leaves the object name unset, while an empty but non-null one is still assigned.
    if (!name.isNull()) w->setObjectName(name);
    return w;
}

class table_without_search : public QTableWidget {
public:
    using QTableWidget::QTableWidget;
    void keyboardSearch(const QString&) override {}
};

}  // namespace

QLineEdit* text_box(QWidget* parent, QAnyStringView name, int max_length, bool hidden) {
    auto* e = named(new QLineEdit(parent), name);
    // 0 must not reach setMaxLength: it would make a box that takes no characters at all.
    if (max_length > 0) e->setMaxLength(max_length);
    if (hidden) e->hide();
    return e;
}

QLineEdit* read_only_box(QWidget* parent, QAnyStringView name, int max_length) {
    QLineEdit* e = text_box(parent, name, max_length);
    e->setReadOnly(true);
    return e;
}

QCheckBox* check_box(QWidget* parent, QAnyStringView name, const QString& caption) {
    return named(new QCheckBox(caption, parent), name);
}

QPushButton* push_button(QWidget* parent, QAnyStringView name, const QString& caption) {
    return named(new QPushButton(caption, parent), name);
}

QLabel* caption_label(QWidget* parent, QAnyStringView name, const QString& text) {
    return named(new QLabel(text, parent), name);
}

QComboBox* choice_combo(QWidget* parent, QAnyStringView name, const QStringList& items, bool empty_entry) {
    auto* c = named(new QComboBox(parent), name);
    if (empty_entry) c->addItem(QString());
    c->addItems(items);
    // Set after the items, because Qt makes the first entry added to an empty combo current;
    // without -1 the first item would stand as chosen.
    c->setCurrentIndex(empty_entry ? 0 : -1);
    return c;
}

lookup_combo* lookup_box(QWidget* parent, QAnyStringView name, int min_width) {
    auto* c = named(new lookup_combo(parent), name);
    if (min_width > 0) c->setMinimumWidth(min_width);
    return c;
}

jalali_date_edit* date_box(QWidget* parent, QAnyStringView name) {
    return named(new jalali_date_edit(parent), name);
}

QTableWidget* table_box(QWidget* parent, QAnyStringView name, const QStringList& captions) {
    // The columns must exist before the captions are set, since Qt labels only columns the table
    // already has.
    auto* t = named(new table_without_search(0, int(captions.size()), parent), name);
    t->setHorizontalHeaderLabels(captions);
    return t;
}

}  // namespace widgets
