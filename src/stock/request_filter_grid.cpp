/*
 * Builds a search panel one grid row at a time and stacks it with its buttons on a page. Fields
 * are first made by `box` or `date`, then put in place by `pair` or `single`, which share `row_`
 * and move it on by one. `lay_out_search_page` stands apart from that state and hands its two
 * buttons back unconnected.
 */
#include "stock/request_filter_grid.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "library/input_checks.h"
#include "platform/widgets/jalali_date_edit.h"

namespace stock {

request_filter_grid::request_filter_grid(QWidget* panel) : panel_(panel), grid_(new QGridLayout(panel)) {}

QLineEdit* request_filter_grid::box(const char* name, bool number) {
    auto* b = new QLineEdit(panel_);
    b->setObjectName(QString::fromLatin1(name));
    if (number) filter_number_keys(b);
    return b;
}

widgets::jalali_date_edit* request_filter_grid::date(const char* name) {
    auto* d = new widgets::jalali_date_edit(panel_);
    d->setObjectName(QString::fromLatin1(name));
    // A date box takes a valid Solar Hijri date or the empty date; the check shows its message.
    QObject::connect(d, &QLineEdit::editingFinished, d, [d] {
        // A disabled box is passed over; a refused date takes the focus back to the box.
        if (d->isEnabled() && !validate_jalali_date(d->date_text())) d->setFocus();
    });
    return d;
}

// Fills four columns: caption, `from`, the copy button, `to`. The copy runs one way and on a
// click, so a later change of `from` leaves `to` as it was.
QLabel* request_filter_grid::pair(const QString& caption, QLineEdit* from, QLineEdit* to, const char* copy) {
    auto* label = new QLabel(caption, panel_);
    grid_->addWidget(label, row_, 0);
    grid_->addWidget(from, row_, 1);
    auto* b = new QPushButton(QStringLiteral("تا"), panel_);
    b->setObjectName(QString::fromLatin1(copy));
    QObject::connect(b, &QPushButton::clicked, to, [from, to] { to->setText(from->text()); });
    grid_->addWidget(b, row_, 2);
    grid_->addWidget(to, row_, 3);
    ++row_;
    return label;
}

QLabel* request_filter_grid::single(const QString& caption, QWidget* field) {
    auto* label = new QLabel(caption, panel_);
    grid_->addWidget(label, row_, 0);
    // Spans columns 1 to 3, so that the field is as wide as the two boxes and the button of a
    // `pair` row.
    grid_->addWidget(field, row_, 1, 1, 3);
    ++row_;
    return label;
}

std::pair<QPushButton*, QPushButton*> lay_out_search_page(QWidget* page, QWidget* panel) {
    auto* calc = new QPushButton(QStringLiteral("محاسبه"), page);
    calc->setObjectName(QStringLiteral("m_calc"));
    auto* undo = new QPushButton(QStringLiteral("پاك كن"), page);
    undo->setObjectName(QStringLiteral("m_undo"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(calc);
    buttons->addWidget(undo);
    buttons->addStretch(1);
    auto* v = new QVBoxLayout(page);
    v->addWidget(panel);
    v->addLayout(buttons);
    v->addStretch(1);
    return {calc, undo};
}

}  // namespace stock
