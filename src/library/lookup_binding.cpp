#include "library/lookup_binding.h"
#include "library/lookup_views.h"
#include "platform/widgets/jalali_date_edit.h"
#include "library/jalali_calendar.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QLineEdit>
#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "library/lookup_stamp_queries.h"
#include "library/screen_guard.h"
#include "library/user_prompts.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/lookup_combo.h"

namespace {

std::vector<widgets::grid_column> grid_columns(const lookup_kind& k) {
    std::vector<widgets::grid_column> out;
    for (const lookup_column& c : k.columns)
        out.push_back(widgets::make_column(c.name, c.caption, c.width, c.visible).with_format(c.format));
    return out;
}

const lookup_kind& kind_of(const lookup_lists& lists, const QString& kind) {
    const lookup_kind* k = lists.catalogue().find(kind);
    if (!k) throw std::invalid_argument("unknown look-up kind " + kind.toStdString());
    return *k;
}

QWidget* screen_of(QObject* o) {
    QWidget* w = qobject_cast<QWidget*>(o);
    return w ? w->window() : nullptr;
}

// The kind's rows, confined to those whose `column` holds `only` when it is not empty.
db::row_set confined_rows(lookup_lists& lists, session_state& session, const QString& kind, const QString& column,
                          const QString& only) {
    db::row_set rows = lists.rows(*session.conn, session.company, kind);
    if (only.trimmed().isEmpty()) return rows;
    std::vector<QVector<QVariant>> kept;
    const int at = rows.column_index(column);
    for (int i = 0; i < rows.record_count(); ++i)
        if (rows.text_at(i, at).trimmed() == only.trimmed()) kept.push_back(rows.row_at(i));
    return rows.with_rows(std::move(kept));
}

// Whether a list that holds the rows of reading `held` of the kind must take them again: the
// stamp moved and the rows were read now, or another list of the same kind read them since.
bool rows_outdated(lookup_lists& lists, session_state& session, const QString& kind, quint64& held) {
    lists.refresh(*session.conn, session.company, kind);
    const quint64 now = lists.reading(kind);
    if (now == held) return false;
    held = now;
    return true;
}

}  // namespace

void bind_lookup(widgets::lookup_combo* box, lookup_lists& lists, session_state& session, const QString& kind,
                 const QString& column, const QString& only) {
    const lookup_kind& k = kind_of(lists, kind);
    box->set_columns(grid_columns(k));
    box->set_display_column(k.display_column);
    box->set_value_column(k.value());
    if (session.conn) box->set_rows(confined_rows(lists, session, kind, column, only));
    auto held = std::make_shared<quint64>(lists.reading(kind));
    QObject::connect(box, &widgets::lookup_combo::opened, box, [box, &lists, &session, kind, column, only, held] {
        guarded(screen_of(box), QStringLiteral("lookup"), [&] {
            if (!session.conn) return;
            if (rows_outdated(lists, session, kind, *held)) {
                const QString typed = box->currentText();
                box->set_rows(confined_rows(lists, session, kind, column, only));
                box->setEditText(typed);
            }
        });
    });
}

void bind_lookup(widgets::grid_drop_down* list, lookup_lists& lists, session_state& session, const QString& kind) {
    const lookup_kind& k = kind_of(lists, kind);
    list->set_columns(grid_columns(k));
    list->set_value_column(k.value());
    if (session.conn) list->set_rows(lists.rows(*session.conn, session.company, kind));
    auto held = std::make_shared<quint64>(lists.reading(kind));
    QObject::connect(list, &widgets::grid_drop_down::opened, list, [list, &lists, &session, kind, held] {
        guarded(nullptr, QStringLiteral("lookup"), [&] {
            if (session.conn && rows_outdated(lists, session, kind, *held))
                list->set_rows(lists.rows(*session.conn, session.company, kind));
        });
    });
}

void show_lookup(widgets::grid_drop_down* list, lookup_lists& lists, session_state& session, const QString& kind) {
    const lookup_kind& k = kind_of(lists, kind);
    list->set_columns(grid_columns(k));
    list->set_value_column(k.value());
    if (session.conn) list->set_rows(lists.rows(*session.conn, session.company, kind));
}

db::row_set view_rows(const db::row_set& rows, const lookup_view& view) {
    std::vector<int> keep_at;
    for (const auto& k : view.keep) keep_at.push_back(rows.column_index(k.first));
    std::vector<QVector<QVariant>> kept;
    for (int i = 0; i < rows.record_count(); ++i) {
        bool in = true;
        for (size_t k = 0; k < keep_at.size() && in; ++k)
            in = keep_at[k] >= 0 && rows.text_at(i, keep_at[k]).trimmed() == view.keep[qsizetype(k)].second.trimmed();
        if (in) kept.push_back(rows.row_at(i));
    }
    for (const QString& name : view.trimmed) {
        const int c = rows.column_index(name);
        if (c < 0) continue;
        for (QVector<QVariant>& row : kept)
            if (!row[c].isNull()) row[c] = db::value_text(row[c]).trimmed();
    }
    for (const QString& name : view.yes_no) {
        const int c = rows.column_index(name);
        if (c < 0) continue;
        for (QVector<QVariant>& row : kept)
            row[c] = db::value_text(row[c]).trimmed().toDouble() == 1 ? QStringLiteral("بله") : QStringLiteral("خير");
    }
    const int by = view.order_by.isEmpty() ? -1 : rows.column_index(view.order_by);
    if (by >= 0)
        std::stable_sort(kept.begin(), kept.end(), [by](const QVector<QVariant>& a, const QVector<QVariant>& b) {
            return db::value_text(a[by]).trimmed() < db::value_text(b[by]).trimmed();
        });
    return rows.with_rows(std::move(kept));
}

namespace {

std::vector<widgets::grid_column> view_columns(const lookup_kind& k, const lookup_view& view) {
    return view.columns.empty() ? grid_columns(k) : view.columns;
}

}  // namespace

void bind_lookup(widgets::lookup_combo* box, lookup_lists& lists, session_state& session, const QString& kind,
                 const lookup_view& view) {
    const lookup_kind& k = kind_of(lists, kind);
    box->set_columns(view_columns(k, view));
    box->set_display_column(k.display_column);
    box->set_value_column(k.value());
    if (session.conn) box->set_rows(view_rows(lists.rows(*session.conn, session.company, kind), view));
    auto held = std::make_shared<quint64>(lists.reading(kind));
    QObject::connect(box, &widgets::lookup_combo::opened, box, [box, &lists, &session, kind, view, held] {
        guarded(screen_of(box), QStringLiteral("lookup"), [&] {
            if (!session.conn || !rows_outdated(lists, session, kind, *held)) return;
            const QString typed = box->currentText();
            box->set_rows(view_rows(lists.rows(*session.conn, session.company, kind), view));
            box->setEditText(typed);
        });
    });
}

void bind_lookup(widgets::grid_drop_down* list, lookup_lists& lists, session_state& session, const QString& kind,
                 const lookup_view& view) {
    const lookup_kind& k = kind_of(lists, kind);
    list->set_columns(view_columns(k, view));
    list->set_value_column(k.value());
    if (session.conn) list->set_rows(view_rows(lists.rows(*session.conn, session.company, kind), view));
    auto held = std::make_shared<quint64>(lists.reading(kind));
    QObject::connect(list, &widgets::grid_drop_down::opened, list, [list, &lists, &session, kind, view, held] {
        guarded(nullptr, QStringLiteral("lookup"), [&] {
            if (session.conn && rows_outdated(lists, session, kind, *held))
                list->set_rows(view_rows(lists.rows(*session.conn, session.company, kind), view));
        });
    });
}

namespace {

// Shows every row of a narrowed list again, the box standing on the row it stood on (a choice
// made in the narrowed list) with the text it shows.
void every_row_on_the_same_row(widgets::lookup_combo* box) {
    const QString typed = box->currentText();
    db::row_set& rows = box->rows();
    std::optional<db::row_set::bookmark> held;
    if (rows.move_to(box->position())) held = rows.current_bookmark();
    show_every_row(box);
    if (held && rows.go_to(*held)) box->set_position(rows.position());
    box->setEditText(typed);
}

// Lives as a child of the box it filters; watches the box and its line edit for F9.
class word_filter : public QObject {
public:
    // How long a narrowing lasts: until the list closes, until a row is chosen, or until the next F9.
    enum class lasting { until_closed, until_chosen, until_next_f9 };
    word_filter(widgets::lookup_combo* box, QString column, bool whole_text = false, bool drops_down = true,
                std::function<void()> reread = {}, lasting lasts = lasting::until_closed)
        : QObject(box), box_(box), column_(std::move(column)), whole_text_(whole_text), drops_down_(drops_down),
          reread_(std::move(reread)) {
        box->installEventFilter(this);
        if (box->lineEdit()) box->lineEdit()->installEventFilter(this);
        if (reread_)
            connect(box, &widgets::lookup_combo::opened, this, [this] {
                // The list drops down after a narrowing with the rows just read and narrowed.
                if (!narrowing_) reread_();
            });
        if (lasts == lasting::until_next_f9) return;
        if (lasts == lasting::until_chosen) {
            // Once whoever listens to the choice has read the chosen row, every row shows again and
            // the choice stays on its row.
            connect(box, &widgets::lookup_combo::chosen, this, [this] {
                QTimer::singleShot(0, this, [this] {
                    if (!filtered_) return;
                    filtered_ = false;
                    every_row_on_the_same_row(box_);
                });
            });
            return;
        }
        // A row picked from the narrowed list has been handed on when the list closes; the box
        // stays on it among every row.
        connect(box, &widgets::lookup_combo::chosen, this, [this] { chosen_ = true; });
        connect(box, &widgets::lookup_combo::closed, this, [this] {
            const bool chosen = std::exchange(chosen_, false);
            if (!filtered_) return;
            filtered_ = false;
            if (chosen)
                every_row_on_the_same_row(box_);
            else
                show_every_row(box_);
        });
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(e)->key() != Qt::Key_F9) return false;
        const QString shown = box_->currentText();
        QString typed = shown.trimmed();
        if (reread_) reread_();
        if (typed.isEmpty())
            box_->rows().clear_filter();
        else if (whole_text_)
            box_->rows().apply_filter(
                db::filter{{db::condition{column_, db::condition::op::like, QLatin1Char('%') + typed + QLatin1Char('%')}}});
        else
            box_->rows().apply_filter(build_like_filter(column_, typed));
        filtered_ = !typed.isEmpty();
        chosen_ = false;
        box_->refresh();
        box_->setEditText(shown);
        if (!drops_down_) return false;  // the key goes on to the box
        narrowing_ = true;
        box_->showPopup();
        narrowing_ = false;
        return true;
    }

private:
    widgets::lookup_combo* box_;
    QString column_;
    bool whole_text_;  // the typed text as one piece, not word by word
    bool drops_down_;  // the list drops down at once with the rows left
    bool filtered_ = false;
    bool chosen_ = false;  // a row was chosen since the narrowing or the last closing
    std::function<void()> reread_;  // reads the list again at each opening and before each narrowing
    bool narrowing_ = false;        // the list drops down with the rows of a narrowing
};

}  // namespace

void narrow_by_words(widgets::grid_drop_down* list, const QString& column, const QString& typed) {
    QString words = typed.trimmed();
    try {
        if (words.isEmpty())
            list->rows().clear_filter();
        else
            list->rows().apply_filter(build_like_filter(column, words));
        list->reset();
    } catch (...) {
        // a text the filter cannot take leaves the list as it was
    }
}

void narrow_by_text(widgets::grid_drop_down* list, const QString& column, const QString& typed, bool literal) {
    QString piece = typed.trimmed();
    // A pattern character standing alone between brackets matches only itself.
    if (literal)
        piece.replace(QLatin1Char('['), QStringLiteral("[[]"))
            .replace(QLatin1Char('%'), QStringLiteral("[%]"))
            .replace(QLatin1Char('_'), QStringLiteral("[_]"));
    try {
        if (piece.isEmpty()) {
            list->rows().clear_filter();
        } else {
            db::filter f;
            f.conditions.push_back(db::condition{column, db::condition::op::like, u'%' + piece + u'%'});
            list->rows().apply_filter(f);
        }
        list->reset();
    } catch (...) {
        // a text the filter cannot take leaves the list as it was
    }
}

void filter_by_words_on_f9(widgets::lookup_combo* box, const QString& column, bool drops_down) {
    new word_filter(box, column, false, drops_down);
}

void filter_by_words_on_f9_until_chosen(widgets::lookup_combo* box, const QString& column) {
    new word_filter(box, column, false, false, {}, word_filter::lasting::until_chosen);
}

void filter_by_words_on_f9_until_next(widgets::lookup_combo* box, const QString& column) {
    new word_filter(box, column, false, true, {}, word_filter::lasting::until_next_f9);
}

void filter_by_words_on_f9(widgets::lookup_combo* box, const QString& column, std::function<void()> reread) {
    new word_filter(box, column, false, true, std::move(reread));
}

void filter_by_text_on_f9(widgets::lookup_combo* box, const QString& column) { new word_filter(box, column, true); }

void show_every_row(widgets::lookup_combo* box) {
    const QString typed = box->currentText();
    box->rows().clear_filter();
    box->refresh();
    box->setEditText(typed);
}

void check_date_on_leave(widgets::jalali_date_edit* box, QWidget* screen) {
    box->set_leave_check([box, screen] {
        const QString message = jalali_date_error(box->date_text());
        if (message.isEmpty()) return true;
        active_prompts().message(screen, message);
        return false;
    });
}

void require_in_list(widgets::lookup_combo* box, QWidget* screen, const QString& column, const QString& message,
                     bool quiet) {
    box->set_leave_check([box, screen, column, message, quiet] {
        const QString col = column.isEmpty() ? box->display_column() : column;
        const QString typed = box->currentText().trimmed();
        if (typed.isEmpty()) return true;
        const auto stands_on_text = [&] {
            return box->position() >= 0 && db::value_text(box->value(col)).trimmed() == typed;
        };
        if (stands_on_text()) return true;
        if (box->lineEdit() && box->lineEdit()->isModified()) {
            // Typed by the user: the text must be the entry the list moved to while he typed. A
            // list read again meanwhile stands nowhere; it moves as typing moves it.
            if (box->position() < 0) box->search(typed);
            if (stands_on_text()) return true;
        } else {
            // Put there by the screen (a record shown): the first entry of that text becomes
            // current, so that the value handed on belongs to the text.
            int found = -1;
            if (value_in_list(box->rows(), col, typed, true, &found) && found >= 0) {
                box->set_position(found);
                box->setEditText(typed);
                return true;
            }
        }
        if (!quiet) active_prompts().message(screen, message.isEmpty() ? not_in_list_text() : message);
        return false;
    });
}

void require_last_choice(widgets::lookup_combo* box, QWidget* screen, std::function<QString()> chosen_name,
                         std::function<void()> emptied, std::function<void()> take_row, const QString& message) {
    box->set_leave_check([box, screen, chosen_name, emptied, take_row, message] {
        const QString typed = box->currentText().trimmed();
        if (typed.isEmpty()) {
            if (emptied) emptied();
            return true;
        }
        if (typed != chosen_name().trimmed()) {
            active_prompts().message(screen, message.isEmpty() ? not_in_list_text() : message);
            return false;
        }
        if (take_row && box->position() >= 0 && db::value_text(box->value(box->display_column())).trimmed() == typed)
            take_row();
        return true;
    });
}

namespace {

// An editable combo box keeps the focus itself (its line edit's focus proxy is the box): the keys
// and focus changes of a person's typing reach the box, which hands them to its line edit without
// passing its event filters. A watch of the typing therefore filters the box; it filters the line
// edit too, for what is sent to the line edit itself.
void watch_keys_and_focus(QComboBox* box, QObject* watch) {
    box->installEventFilter(watch);
    box->lineEdit()->installEventFilter(watch);
}

// The in-list check of a plain editable combo box, run when its editing ends. Enter with a text
// that is no item is refused there and goes no further: the box would hand the key back to its
// line edit, which would end the editing a second time and repeat the message.
class in_list_check : public QObject {
public:
    in_list_check(QComboBox* box, QWidget* screen, QString message)
        : QObject(box), box_(box), screen_(screen), message_(std::move(message)) {
        watch_keys_and_focus(box, this);
        QObject::connect(box->lineEdit(), &QLineEdit::editingFinished, this, [this] { check(); });
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(e)->key();
        return (key == Qt::Key_Return || key == Qt::Key_Enter) && !check();
    }

private:
    bool check() {
        const QString typed = box_->currentText().trimmed();
        if (typed.isEmpty()) return true;
        // The list stands on the entry typed, so that what the screen reads of it is that entry's;
        // an entry picked stays, also where an earlier one has the same text.
        if (box_->currentIndex() >= 0 && box_->itemText(box_->currentIndex()).trimmed() == typed) return true;
        const int at = box_->findText(typed);
        if (at >= 0) {
            if (box_->currentIndex() != at) {
                box_->setCurrentIndex(at);
                box_->setEditText(typed);
            }
            return true;
        }
        active_prompts().message(screen_, message_.isEmpty() ? not_in_list_text() : message_);
        box_->setFocus();
        return false;
    }

    QComboBox* box_;
    QWidget* screen_;
    QString message_;
};

}  // namespace

void require_in_list(QComboBox* box, QWidget* screen, const QString& message) {
    if (!box->lineEdit()) return;  // a box that cannot be typed into holds only its items
    // Enter must not add the typed text to the items, or the check would find it there.
    box->setInsertPolicy(QComboBox::NoInsert);
    new in_list_check(box, screen, message);
}

namespace {

// Watches the line edit of an editable combo box and runs `may_leave` when its text is left (the
// focus goes elsewhere, or Enter); a refused leave keeps the focus in the box. It looks before the
// box's own end of editing, which would move the list to another item of the typed text: a refused
// leave never reaches the line edit. The box's own list dropping down is no leave.
class leave_check : public QObject {
public:
    leave_check(QComboBox* box, std::function<bool()> may_leave)
        : QObject(box), box_(box), may_leave_(std::move(may_leave)) {
        watch_keys_and_focus(box, this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::FocusOut) {
            const Qt::FocusReason why = static_cast<QFocusEvent*>(e)->reason();
            if (why == Qt::PopupFocusReason || why == Qt::ActiveWindowFocusReason) return false;
        } else if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
        } else {
            return false;
        }
        if (may_leave_()) return false;
        box_->setFocus();
        return true;
    }

private:
    QComboBox* box_;
    std::function<bool()> may_leave_;
};

// A leave check that lets the box go with a blank text or one `takes` accepts (trimmed), and
// otherwise shows the message (default not_in_list_text()).
void check_typed_on_leave(QComboBox* box, QWidget* screen, const QString& message,
                          std::function<bool(const QString&)> takes) {
    new leave_check(box, [box, screen, message, takes = std::move(takes)] {
        const QString typed = box->currentText().trimmed();
        if (typed.isEmpty() || takes(typed)) return true;
        active_prompts().message(screen, message.isEmpty() ? not_in_list_text() : message);
        return false;
    });
}

const char* last_choice_property = "last_choice";

}  // namespace

void check_on_leave(QComboBox* box, std::function<bool()> may_leave) {
    if (box->lineEdit()) new leave_check(box, std::move(may_leave));
}

void require_current_item(QComboBox* box, QWidget* screen, const QString& message) {
    if (!box->lineEdit()) return;  // a box that cannot be typed into holds only its items
    box->setInsertPolicy(QComboBox::NoInsert);
    check_typed_on_leave(box, screen, message, [box](const QString& typed) {
        return box->currentIndex() >= 0 && box->itemText(box->currentIndex()).trimmed() == typed;
    });
}

void require_last_choice(QComboBox* box, QWidget* screen, const QString& message) {
    if (!box->lineEdit()) return;
    box->setInsertPolicy(QComboBox::NoInsert);
    QObject::connect(box, &QComboBox::activated, box, [box](int i) { set_last_choice(box, box->itemText(i)); });
    check_typed_on_leave(box, screen, message,
                         [box](const QString& typed) { return last_choice(box).trimmed() == typed; });
}

void set_last_choice(QComboBox* box, const QString& value) {
    box->setProperty(last_choice_property, value);
}

QString last_choice(const QComboBox* box) {
    return box->property(last_choice_property).toString();
}

void require_in_list(widgets::grid_drop_down* list, const QString& column, QWidget* screen,
                     std::function<void(int)> found, std::function<void()> blank, const QString& message,
                     std::function<void()> refused) {
    list->set_validate([list, column, screen, found, blank, message, refused](const QString& typed) {
        int at = -1;
        if (typed.trimmed().isEmpty()) {
            if (blank) blank();
            return true;
        }
        if (value_in_list(list->rows(), column, typed, false, &at)) {
            list->find_equal(column, typed);
            if (found) found(list->position());
            return true;
        }
        list->set_position(list->rows().empty() ? -1 : 0);
        if (refused && !list->rows().empty())
            refused();
        else
            active_prompts().message(screen, message.isEmpty() ? not_in_list_text() : message);
        return false;
    });
}
