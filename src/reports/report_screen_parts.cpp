/*
 * Supplies the pieces that report screens are put together from: the look of grid cells,
 * drill-down between lists, buttons, check boxes, range boxes and drop-downs. The functions attach
 * handlers to widgets the caller owns. In a drill-down, the job from drill_down fills grid 1 and
 * makes its first row current, and the handler set by follow_rows then runs the next step for that
 * row. Range boxes for figures switch between a plain form while edited and a grouped one at rest,
 * both made by figure_form.
 */
#include "reports/report_screen_parts.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <memory>

#include "library/jalali_calendar.h"
#include "library/lookup_binding.h"
#include "library/screen_guard.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "platform/widgets/amount_edit.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/line_box.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"
#include "reports/book_input.h"
#include "reports/report_frame.h"

using namespace Qt::StringLiterals;

namespace reports {

// Goes through the text, so '0.00' and '-0' are zero, while a null or blank value fails to parse
// and is not.
bool is_zero(const QVariant& v) {
    bool ok = false;
    const double d = v.toString().toDouble(&ok);
    return ok && d == 0;
}

void sign_look(widgets::data_grid* g, const QString& signed_column, const QStringList& empty_zero) {
    g->set_row_look([g, signed_column, empty_zero](int row, const QString& column, widgets::cell_look& look) {
        // The look reads the source by row number, so an unbound grid or a row outside the source
        // is left as it is.
        if (!g->bound() || row < 0 || row >= g->source().record_count()) return;
        // The sign is read from the first character of the text, so zero is blue like a positive
        // figure.
        if (!signed_column.isEmpty() && column == signed_column)
            look.fore = g->source().text_at(row, column).startsWith(u'-') ? QColor(255, 0, 0) : QColor(0, 0, 255);
        // Just the shown text is cleared; the source keeps its zero.
        if (empty_zero.contains(column) && is_zero(g->source().value_at(row, column))) look.text.clear();
    });
}

void empty_zero_leading(widgets::data_grid* g, int count) {
    g->set_row_look([g, count](int row, const QString& column, widgets::cell_look& look) {
        if (!g->bound() || row < 0 || row >= g->source().record_count()) return;
        // The place is looked up at each call in the grid's current column order, so the blanking
        // belongs to positions and not to fixed columns: a count of 3 covers places 0, 1 and 2. A
        // column that is not found gives -1 and is skipped.
        const int at = int(g->visual_order().indexOf(column));
        if (at >= 0 && at < count && is_zero(g->source().value_at(row, column))) look.text.clear();
    });
}

void checked_dates(report_frame* screen, std::initializer_list<widgets::jalali_date_edit*> dates) {
    for (widgets::jalali_date_edit* d : dates)
        check_date_on_leave(d, screen);
}

void default_dates(session_state& s, report_side side, widgets::jalali_date_edit* from, widgets::jalali_date_edit* to) {
    const report_period p =
        default_period(first_and_last_dates(*s.conn, s.company, side), read_date_report(*s.conn, s.company, side));
    from->set_date_text(p.from);
    to->set_date_text(p.to);
}

// Returns two steps: the first reads the list with the connection it is given and touches no
// widget, the second puts it on the screen. The shared row set carries the result between them
// after this function has returned. `kept` is a plain pointer, so what it points to must live
// until the second step has run.
report_frame::calc_job drill_down(report_frame* screen, std::function<db::row_set(db::connection&)> list,
                                  const QString& column, db::row_set* kept) {
    auto out = std::make_shared<db::row_set>();
    return {[list, out](db::connection& c) { *out = list(c); },
            [screen, out, column, kept] {
                // Filled before the grid changes, so a step started by the new current row already
                // finds the new list here.
                if (kept) *kept = *out;
                screen->grid(1)->bind(*out);
                // The list's row change (follow_rows) runs the step for the row made current.
                if (out->record_count() == 0) return;
                screen->grid(1)->set_current(0, column);
            }};
}

QPushButton* own_button(report_frame* screen, QPushButton* b, const QString& name, std::function<void()> action) {
    b->setObjectName(name);
    // Drops whatever the button did on a click until now, so the new action runs alone. Calling
    // this again for the same button replaces the action instead of adding a second one.
    QObject::disconnect(b, &QPushButton::clicked, nullptr, nullptr);
    QObject::connect(b, &QPushButton::clicked, screen, [screen, name, action] { guarded(screen, name, action); });
    return b;
}

void follow_rows(report_frame* screen, widgets::data_grid* g, std::function<void()> step) {
    // A move to another cell of the same row fetches nothing again.
    QObject::connect(g, &widgets::data_grid::row_column_changed, screen, [screen, g, step](int old_row) {
        if (g->current_row() != old_row) guarded(screen, g->objectName(), step);
    });
    // The step is moved away here, so this must stay after the connection above, which takes its
    // own copy.
    rerun_on_single_row_click(screen, g, std::move(step));
}

// In a grid of one row there is no other row to move to, so follow_rows' row change cannot run the
// step again; a click does it instead. The rows are counted at the click, so the grid may be
// refilled after this call.
void rerun_on_single_row_click(report_frame* screen, widgets::data_grid* g, std::function<void()> step) {
    QObject::connect(g, &QAbstractItemView::clicked, screen, [screen, g, step = std::move(step)] {
        if (g->row_count() == 1) guarded(screen, g->objectName(), step);
    });
}

std::vector<widgets::grid_column> warehouse_list_columns() {
    return {report_column(QStringLiteral("serial"), QStringLiteral("كد انبار"), 60, {}, false),
            report_column(QStringLiteral("name"), QStringLiteral("نام انبار"), 180)};
}

// Unchecking the other box raises its toggled signal with false, which both handlers ignore, so
// the two do not call each other in a loop. Both boxes may be off together.
void exclusive_pair(QCheckBox* a, QCheckBox* b) {
    QObject::connect(a, &QCheckBox::toggled, b, [b](bool on) {
        if (on) b->setChecked(false);
    });
    QObject::connect(b, &QCheckBox::toggled, a, [a](bool on) {
        if (on) a->setChecked(false);
    });
}

namespace {

// Watches a range box: its alignment follows the focus; a figure box also switches between its
// editing and resting forms and limits, and refuses what is no part of a number.
class range_box_watch : public QObject {
public:
    // The box is the parent, so Qt deletes the watch with it and callers need not keep the
    // pointer. The closing rest() puts a text already in the box into its resting form. The limits
    // are used only when `forms` is set.
    range_box_watch(QLineEdit* box, bool number_keys, bool forms, int editing_limit, int resting_limit)
        : QObject(box), box_(box), keys_(number_keys), forms_(forms), editing_(editing_limit), resting_(resting_limit) {
        box->installEventFilter(this);
        if (forms_) connect(box, &QLineEdit::editingFinished, this, [this] { rest(); });
        rest();
    }

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched != box_) return false;
        if (e->type() == QEvent::FocusIn) {
            if (forms_) {
                // A text kept as typed is never cut by the smaller limit.
                widgets::set_typing_length(box_, editing_);
                widgets::show_whole(box_, figure_form(box_->text(), false));
            }
            box_->setAlignment(Qt::AlignAbsolute | Qt::AlignLeft | Qt::AlignVCenter);
        } else if (e->type() == QEvent::FocusOut) {
            // Boxes without forms have no editingFinished handler, so this is what turns their
            // alignment back. For a figure box a second rest() changes nothing, as a grouped
            // figure comes out of figure_form the same.
            rest();
        } else if (keys_ && e->type() == QEvent::KeyPress) {
            // True stops the key before the box sees it; the focus events above return false, so
            // the box still handles them itself.
            return !takes(*static_cast<QKeyEvent*>(e));
        }
        return false;
    }

private:
    void rest() {
        if (forms_) {
            widgets::set_typing_length(box_, resting_);
            widgets::show_whole(box_, figure_form(box_->text(), true));
        }
        // AlignAbsolute keeps right as right; without it Qt mirrors the side in a right-to-left
        // layout.
        box_->setAlignment(Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter);
    }

    // Whether the key may reach the box; a character that is no part of a number beeps.
    static bool takes(const QKeyEvent& k) {
        const QString t = k.text();
        // Keys that carry no text, such as the arrows, type nothing and pass. The editing keys
        // listed below can carry a control character as text, so they are let through by key code.
        if (t.isEmpty()) return true;
        switch (k.key()) {
            case Qt::Key_Backspace:
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
            case Qt::Key_Escape:
            case Qt::Key_Delete:
                return true;
            default:
                break;
        }
        if (t.size() == 1 && !(k.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            const QChar c = t[0];
            if ((c >= u'0' && c <= u'9') || c == u',' || c == u'.') return true;
        }
        QApplication::beep();
        return false;
    }

    QLineEdit* box_;
    bool keys_, forms_;
    int editing_, resting_;
};

}  // namespace

// Grouped, '1250000' is split into groups, and ungrouped '1,250,000' becomes '1250000'. A figure
// whose whole number is 0 becomes an empty text, while a blank text or one that is no number comes
// back as it was typed.
QString figure_form(const QString& text, bool grouped) {
    QString t = text.trimmed();
    t.remove(u',');
    if (t.isEmpty()) return text;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok) return text;
    const qint64 whole = whole_number(v);
    if (whole == 0) return QString();
    const QString plain = QString::number(whole);
    // The minus is taken off before grouping and put back after it: for -1250 the grouping gets
    // '1250'.
    return grouped ? (whole < 0 ? u"-"_s + widgets::amount_edit::group(plain.mid(1)) : widgets::amount_edit::group(plain))
                   : plain;
}

// Each call adds another watch, so a box should get one of these three set-up functions, once. A
// null box is ignored.
void align_while_editing(QLineEdit* box) {
    if (box) new range_box_watch(box, false, false, 0, 0);
}

void number_keys_while_editing(QLineEdit* box) {
    if (box) new range_box_watch(box, true, false, 0, 0);
}

void figure_box(QLineEdit* box, int editing_limit, int resting_limit) {
    if (!box) return;
    box->setLayoutDirection(Qt::LeftToRight);  // digits read left to right
    new range_box_watch(box, true, true, editing_limit, resting_limit);
}

widgets::lookup_combo* text_drop_down(QWidget* parent, const QString& name, const QString& caption, int width,
                                      bool choose_only) {
    widgets::lookup_combo* c = widgets::lookup_box(parent, name);
    c->set_columns({report_column(QStringLiteral("text"), caption, from_twips(width))});
    // fill_texts builds its rows under this same column name; with another name the drop-down
    // would have nothing to show.
    c->set_display_column(QStringLiteral("text"));
    if (choose_only) c->lineEdit()->setReadOnly(true);
    return c;
}

void fill_texts(QComboBox* list, const QStringList& texts) {
    if (auto* drop_down = qobject_cast<widgets::lookup_combo*>(list)) {
        std::vector<QVector<QVariant>> rows;
        rows.reserve(texts.size());
        for (const QString& t : texts) rows.push_back({t});
        drop_down->set_rows(db::row_set({QStringLiteral("text")}, std::move(rows)));
    } else {
        list->clear();
        list->addItems(texts);
        // Adding items to an empty combo box makes the first one current, so the choice is taken
        // back. Clearing the edit text below would not do this for a box that is not editable,
        // where Qt ignores it.
        list->setCurrentIndex(-1);
    }
    list->setEditText(QString());
}

}  // namespace reports
