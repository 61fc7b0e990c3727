/*
 * Builds the rows of a request search panel and turns typed quantity bounds into whole numbers.
 * Fields are made first, without a place, and get one when handed to a row method, which fills the
 * current grid row and moves on to the next. The panel owns the layout and the widgets, and no
 * connection refers back to the builder, so the builder may go away once the rows stand. Number
 * boxes can also get an event filter that switches their text between a typing form and a reading
 * form as focus comes and goes.
 */
#include "documents/request/request_filter_grid.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "library/input_checks.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/core/money.h"
#include "platform/widgets/named_controls.h"
#include "platform/widgets/text_format.h"

namespace documents {

namespace {

// The plain whole number, left-aligned, while typed in (at most 9 characters), grouped and
// right-aligned once left (at most 11).
class whole_number_form : public QObject {
public:
    // The box is the parent, so the filter is deleted with it. The closing call puts text already
    // in the box into its reading form.
    explicit whole_number_form(QLineEdit* box) : QObject(box) {
        box->installEventFilter(this);
        left(box);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QLineEdit*>(watched);
        if (!box) return false;
        if (event->type() == QEvent::FocusIn) {
            box->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            // The separators go before the limit drops to 9, since setMaxLength cuts longer text:
            // "123,456,789" has 11 characters and would lose its last two digits.
            if (is_number(box->text())) box->setText(whole_quantity_bound(box->text()));
            box->setMaxLength(9);
        } else if (event->type() == QEvent::FocusOut) {
            left(box);
        }
        // False lets the box handle the focus event itself as well.
        return false;
    }

private:
    static void left(QLineEdit* box) {
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The limit is raised before the grouped text is set, because nine digits need two
        // separators.
        box->setMaxLength(11);
        if (is_number(box->text()))  // else kept as typed: the search refuses it
            box->setText(widgets::format_number(whole_quantity_bound(box->text()), QStringLiteral("###,###")));
    }
    static bool is_number(const QString& text) {
        const QString plain = QString(text).remove(u',').trimmed();
        return !plain.isEmpty() && core::quantity::parse(plain).has_value();
    }
};

}  // namespace

void use_whole_number_form(QLineEdit* box) {
    if (box) new whole_number_form(box);
}

// The layout installs itself on the panel, which must not have one yet.
request_filter_grid::request_filter_grid(QWidget* panel) : panel_(panel), grid_(new QGridLayout(panel)) {}

QLineEdit* request_filter_grid::box(const char* name, bool number) {
    auto* b = widgets::text_box(panel_, name);
    if (number) filter_number_keys(b);
    return b;
}

widgets::jalali_date_edit* request_filter_grid::date(const char* name) {
    return checked_date_box(panel_, name);
}

QLabel* request_filter_grid::pair(const QString& caption, QLineEdit* from, QLineEdit* to, const char* copy) {
    auto* label = new QLabel(caption, panel_);
    grid_->addWidget(label, row_, 0);
    grid_->addWidget(from, row_, 1);
    auto* b = widgets::push_button(panel_, copy, QStringLiteral("تا"));
    // The text is copied as it stands, an empty one too, so this also clears the second field.
    QObject::connect(b, &QPushButton::clicked, to, [from, to] { to->setText(from->text()); });
    grid_->addWidget(b, row_, 2);
    grid_->addWidget(to, row_, 3);
    ++row_;
    return label;
}

QLabel* request_filter_grid::single(const QString& caption, QWidget* field) {
    auto* label = new QLabel(caption, panel_);
    grid_->addWidget(label, row_, 0);
    // The field spans columns 1 to 3, the width that a pair fills with its two fields and button.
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

QString whole_quantity_bound(const QString& typed) {
    const QString plain = QString(typed).remove(u',').trimmed();
    // Blank text comes back unchanged as well, while "1,234" goes on as "1234".
    if (plain.isEmpty() || !core::quantity::parse(plain)) return typed;
    return widgets::format_number(plain, QStringLiteral("######"));
}

}  // namespace documents
