#pragma once

// What the invoice screens' controls share beyond the named makers (platform/widgets/named_controls.h):
// the look-up width, the automation-user box, the grouped range boxes and the search panel grid.

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "documents/document_column.h"
#include "library/input_checks.h"
#include "library/lookup_binding.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"
#include "platform/widgets/text_format.h"

namespace sales {

// The invoice screens' look-up boxes are never narrower than this.
inline constexpr int lookup_min_width = 170;

// The columns of the invoice's buyer lists (header and search): code, the hidden person kind,
// name.
inline std::vector<widgets::grid_column> invoice_person_columns() {
    return {documents::document_column(QStringLiteral("serial"), QStringLiteral("سريال"), {}, 80),
            documents::document_column(QStringLiteral("no_person"), QString(), {}, 0, false),
            documents::document_column(QStringLiteral("name"), QStringLiteral("نام"), {}, 220)};
}
// The columns of the invoice's warehouse lists: code first, then name.
inline std::vector<widgets::grid_column> invoice_stock_columns() {
    return {documents::document_column(QStringLiteral("serial"), QStringLiteral("كد انبار"), {}, 60),
            documents::document_column(QStringLiteral("name"), QStringLiteral("نام انبار"), {}, 180)};
}

// The search's automation-user box `list_carbar_auto`: typed or chosen, a typed name must be one of
// `users`.
inline QComboBox* automation_user_box(QWidget* parent, QWidget* screen, const QStringList& users) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QStringLiteral("list_carbar_auto"));
    c->setEditable(true);
    c->addItems(users);
    c->setEditText(QString());
    require_in_list(c, screen);
    return c;
}

// A combo that changes only by choosing from its list drops the characters typed into it (no
// jump to an entry by its first letters); the keys that open and walk the list still work.
class typed_keys_discarded : public QObject {
public:
    explicit typed_keys_discarded(QComboBox* box) : QObject(box) { box->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        const QString text = static_cast<QKeyEvent*>(e)->text();
        return !text.isEmpty() && text != u" " && text.at(0).isPrint();
    }
};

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

// A range box of any text: aligned left while it has the focus, right when it is left.
class text_range_box : public QObject {
public:
    explicit text_range_box(QLineEdit* box) : QObject(box), box_(box) { box->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::FocusIn) box_->setAlignment(Qt::AlignLeft);
        if (e->type() == QEvent::FocusOut) box_->setAlignment(Qt::AlignRight);
        return false;
    }

private:
    QLineEdit* box_;
};

// The grid of a search panel: pairs of a caption and a control, three pairs to a row; a range
// takes its "to" box and the button "تا" that copies the from-value into it.
class search_panel_grid {
public:
    explicit search_panel_grid(QWidget* panel) : panel_(panel), grid_(new QGridLayout(panel)) {}

    QGridLayout* grid() const { return grid_; }
    int row() const { return row_; }
    // Places `w` (spanning `span` columns) after its caption, starting a new row when full.
    void place(QLabel* caption, QWidget* w, int span = 1) {
        make_room(1 + span);
        grid_->addWidget(caption, row_, col_);
        grid_->addWidget(w, row_, col_ + 1, 1, span);
        col_ += 1 + span;
    }
    void place(const QString& caption, QWidget* w, int span = 1) {
        place(widgets::caption_label(panel_, nullptr, caption), w, span);
    }
    // Two widgets side by side without a caption (the boxes of a check-box pair).
    void place_pair(QWidget* a, QWidget* b) {
        make_room(2);
        grid_->addWidget(a, row_, col_);
        grid_->addWidget(b, row_, col_ + 1);
        col_ += 2;
    }
    // `label` names the caption, for the settings that rename it.
    void range(const QString& caption, QLineEdit* from, QLineEdit* to, const char* copy, const char* label = nullptr) {
        auto* box = new QWidget(panel_);
        auto* h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        auto* button = widgets::push_button(box, copy, QStringLiteral("تا"));
        button->setMaximumWidth(40);
        h->addWidget(from, 1);
        h->addWidget(button);
        h->addWidget(to, 1);
        place(widgets::caption_label(panel_, label ? QAnyStringView(label) : QAnyStringView(), caption), box, 2);
        QObject::connect(button, &QPushButton::clicked, to, [from, to] { to->setText(from->text()); });
    }
    void new_row() {
        ++row_;
        col_ = 0;
    }
    // The rows below the last take the free height; the control columns share the width.
    void finish() {
        grid_->setRowStretch(row_ + 1, 1);
        for (int c : {1, 2, 4, 5, 7, 8}) grid_->setColumnStretch(c, 1);
    }

private:
    void make_room(int columns) {
        if (col_ + columns > 9) new_row();
    }

    QWidget* panel_;
    QGridLayout* grid_;
    int row_ = 0, col_ = 0;
};

}  // namespace sales
