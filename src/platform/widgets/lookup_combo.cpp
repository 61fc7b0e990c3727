#include "platform/widgets/lookup_combo.h"

#include <QCompleter>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QMouseEvent>
#include <algorithm>

#include "platform/db/value_text.h"

namespace widgets {

lookup_combo::lookup_combo(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    setMaxVisibleItems(15);
    view_ = new QTableView(this);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->verticalHeader()->hide();
    view_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    view_->horizontalHeader()->setHighlightSections(false);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setView(view_);
    watch_picks();
    own_model_ = new row_set_model(this);
    model_ = own_model_;
    bind_model();
    connect(lineEdit(), &QLineEdit::textEdited, this, &lookup_combo::on_typed);
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        position_ = index;
        clear_narrowing();
        emit chosen(index);
        end_pick();
    });
}

namespace {

// Sees Enter and a left click in the open list before the list's own handling, which closes the
// list and only then hands on the row it stands on.
class pick_watch : public QObject {
public:
    pick_watch(QAbstractItemView* view, std::function<void()> picking)
        : QObject(view), view_(view), picking_(std::move(picking)) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        bool pick = false;
        // The list acts on Enter when it is offered as a shortcut, before the key itself.
        if (e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            pick = key == Qt::Key_Return || key == Qt::Key_Enter;
        } else if (e->type() == QEvent::MouseButtonRelease) {
            pick = static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton;
        }
        if (pick && view_->currentIndex().isValid()) picking_();
        return false;
    }

private:
    QAbstractItemView* view_;
    std::function<void()> picking_;
};

}  // namespace

void lookup_combo::watch_picks() {
    // Installed after the list's own handling, so seen before it.
    auto* watch = new pick_watch(view_, [this] {
        picking_ = true;
        // A pick that the list does not act on after all ends with this event. The list's closing
        // may wait for events (a flash of the picked row): a pick being closed on is kept.
        QTimer::singleShot(0, this, [this] {
            if (!hiding_) end_pick();
        });
    });
    view_->installEventFilter(watch);
    view_->viewport()->installEventFilter(watch);
}

void lookup_combo::end_pick() {
    picking_ = false;
    if (!close_pending_) return;
    close_pending_ = false;
    emit closed();
}

void lookup_combo::bind_model() {
    setModel(model_);
    if (own_model_ != model_) own_model_ = nullptr;  // QComboBox deleted the model it owned
    setCurrentIndex(-1);
    position_ = -1;
    set_display_column(display_);
}

void lookup_combo::set_rows(db::row_set rows) {
    model_->set_rows(std::move(rows));
    narrowed_ = false;
    setCurrentIndex(-1);
    position_ = -1;
    apply_columns();
}

void lookup_combo::set_shared_model(row_set_model* model) {
    if (!model || model == model_) return;
    model_ = model;
    bind_model();
}

void lookup_combo::refresh() {
    const QString text = lineEdit()->text();
    const int cursor = lineEdit()->cursorPosition();
    model_->reset();
    narrowed_ = false;
    setCurrentIndex(-1);
    position_ = -1;
    apply_columns();
    lineEdit()->setText(text);
    lineEdit()->setCursorPosition(cursor);
}

void lookup_combo::set_columns(std::vector<grid_column> columns) {
    const QString text = lineEdit()->text();
    const int pos = position_;
    model_->set_columns(std::move(columns));
    setCurrentIndex(-1);
    apply_columns();
    position_ = pos;
    lineEdit()->setText(text);
}

void lookup_combo::set_display_column(const QString& name) {
    display_ = name;
    apply_columns();
}
void lookup_combo::set_value_column(const QString& name) {
    value_ = name;
}
void lookup_combo::set_search_column(const QString& name) {
    search_ = name;
}

void lookup_combo::apply_columns() {
    const int shown = display_.isEmpty() ? 0 : std::max(0, model_->rows().column_index(display_));
    if (modelColumn() != shown) {
        const QString text = lineEdit()->text();
        setModelColumn(shown);
        lineEdit()->setText(text);
    }
    const QStringList cols = model_->rows().columns();
    bool any = false;
    for (const QString& c : cols) any = any || model_->column(c);
    int total = 0;
    for (int i = 0; i < cols.size(); ++i) {
        const grid_column* d = model_->column(cols[i]);
        const bool hidden = any ? !(d && d->visible) : false;
        view_->setColumnHidden(i, hidden);
        if (d) view_->setColumnWidth(i, d->width);
        if (!hidden) total += view_->columnWidth(i);
    }
    // The described columns show in the order of their descriptions.
    QHeaderView* header = view_->horizontalHeader();
    int visual = 0;
    for (const grid_column& d : model_->columns()) {
        const int logical = model_->rows().column_index(d.name);
        if (logical < 0) continue;
        const int from = header->visualIndex(logical);
        if (from != visual) header->moveSection(from, visual);
        ++visual;
    }
    view_->setMinimumWidth(total + view_->verticalScrollBar()->sizeHint().width() + 4);
}

bool lookup_combo::set_position(int position) {
    if (position < 0 || position >= model_->rows().record_count()) return false;
    setCurrentIndex(position);
    position_ = position;
    return true;
}

QVariant lookup_combo::value(const QString& column) const {
    const int c = model_->rows().column_index(column);
    if (position_ < 0 || c < 0) return {};
    return model_->rows().value_at(position_, c);
}

bool lookup_combo::select_value(const QVariant& v) {
    const db::row_set& rs = model_->rows();
    const int c = rs.column_index(value_column());
    if (c < 0) return false;
    const QString wanted = db::value_text(v).trimmed();
    for (int r = 0; r < rs.record_count(); ++r)
        if (rs.text_at(r, c).trimmed() == wanted) return set_position(r);
    return false;
}

int lookup_combo::search(const QString& typed) {
    const QString t = typed.trimmed();
    if (t.isEmpty()) return -1;
    const db::row_set& rs = model_->rows();
    const int c = rs.column_index(search_.isEmpty() ? display_ : search_);
    const int col = c < 0 ? modelColumn() : c;
    if (mode_ == search_mode::same_number) {
        bool number = false;
        const double wanted = t.toDouble(&number);
        for (int r = 0; number && r < rs.record_count(); ++r) {
            bool ok = false;
            const double v = rs.text_at(r, col).trimmed().toDouble(&ok);
            if (ok && v == wanted) {
                set_list_current(r);
                return r;
            }
        }
        set_list_current(rs.record_count() > 0 ? 0 : -1);
        return -1;
    }
    // A text that is an entry is that entry, even when another entry that begins with it comes
    // first ("متر" is not "متر مربع").
    const bool first_hit = mode_ == search_mode::first_beginning || mode_ == search_mode::first_containing;
    for (int r = 0; !first_hit && r < rs.record_count(); ++r) {
        if (rs.text_at(r, col).trimmed().compare(t, Qt::CaseInsensitive) == 0) {
            set_list_current(r);
            return r;
        }
    }
    for (int r = 0; mode_ != search_mode::equal && mode_ != search_mode::equal_number && r < rs.record_count(); ++r) {
        const QString s = rs.text_at(r, col).trimmed();
        const bool hit = mode_ == search_mode::first_beginning ? s.startsWith(t, Qt::CaseSensitive)
                         : mode_ == search_mode::begins_with   ? s.startsWith(t, Qt::CaseInsensitive)
                                                               : s.contains(t, Qt::CaseInsensitive);
        if (hit) {
            set_list_current(r);
            return r;
        }
    }
    set_list_current(rs.record_count() > 0 ? 0 : -1);
    return -1;
}

void lookup_combo::on_typed(const QString& text) {
    if (mode_ == search_mode::none) return;
    if (mode_ == search_mode::equal_number) {
        bool number = false;
        text.trimmed().toDouble(&number);
        if (!number) return;
    }
    if (mode_ != search_mode::narrow) {
        search(text);
        return;
    }
    const db::row_set& rs = model_->rows();
    const int c = rs.column_index(search_.isEmpty() ? display_ : search_);
    const int col = c < 0 ? modelColumn() : c;
    const QString t = text.trimmed();
    int first = -1;
    for (int r = 0; r < rs.record_count(); ++r) {
        const bool keep = t.isEmpty() || rs.text_at(r, col).contains(t, Qt::CaseInsensitive);
        view_->setRowHidden(r, !keep);
        if (keep && first < 0) first = r;
    }
    narrowed_ = !t.isEmpty();
    set_list_current(first);
}

void lookup_combo::clear_narrowing() {
    if (!narrowed_) return;
    for (int r = 0; r < model_->rows().record_count(); ++r) view_->setRowHidden(r, false);
    narrowed_ = false;
}

void lookup_combo::set_list_current(int position) {
    position_ = position;
    if (position < 0 || !view_->isVisible()) return;
    const QModelIndex i = model_->index(position, modelColumn());
    view_->setCurrentIndex(i);
    view_->scrollTo(i, QAbstractItemView::PositionAtTop);
}

void lookup_combo::scale_columns(double factor) {
    // The descriptions keep their order, which is the order the list shows its columns in.
    std::vector<grid_column> cols = model_->columns();
    for (grid_column& c : cols) c.width = int(c.width * factor + 0.5);
    if (!cols.empty()) set_columns(std::move(cols));
}

void lookup_combo::set_look(const list_look& look) {
    QFont rows = view_->font();
    if (look.points > 0) rows.setPointSizeF(look.points);
    view_->setFont(rows);
    QHeaderView* heading = view_->horizontalHeader();
    QFont head = heading->font();
    if (look.heading_points > 0) head.setPointSizeF(look.heading_points);
    head.setBold(look.heading_bold);
    heading->setFont(head);
    heading->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: #c7dfa5; color: black; }"));
    QPalette p = view_->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, QColor(228, 238, 211));
    p.setColor(QPalette::Text, Qt::black);
    view_->setPalette(p);
    view_->setAlternatingRowColors(true);
    view_->setShowGrid(false);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A row never shows its text cut off, even where the row height asked for is lower.
    const int fitting = QFontMetrics(rows).height() + 6;
    view_->verticalHeader()->setDefaultSectionSize(std::max(look.row_height, fitting));
    setMaxVisibleItems(15);
}

void lookup_combo::set_locked(bool locked) {
    if (locked_ == locked) return;
    locked_ = locked;
    lineEdit()->setReadOnly(locked);
    // No arrow: nothing drops down from a locked box, which is drawn as a text box is.
    setStyleSheet(locked ? QStringLiteral("QComboBox { border: 1px solid palette(mid); border-radius: 2px;"
                                          " background: palette(base); padding: 1px 2px; }"
                                          "QComboBox::drop-down { width: 0px; border: none; }"
                                          "QComboBox::down-arrow { image: none; width: 0px; height: 0px; }")
                         : QString());
}

void lookup_combo::keyPressEvent(QKeyEvent* e) {
    if (locked_) {
        switch (e->key()) {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
            case Qt::Key_F4:
                e->accept();  // they would choose another row or open the list
                return;
            default: break;
        }
    }
    QComboBox::keyPressEvent(e);
}

void lookup_combo::wheelEvent(QWheelEvent* e) {
    if (locked_) {
        e->ignore();  // the page under the box scrolls
        return;
    }
    QComboBox::wheelEvent(e);
}

void lookup_combo::showPopup() {
    if (locked_) return;
    const QString text = lineEdit()->text();
    // A handler of the opening that read the rows again or changed the columns' widths has the
    // list show them as described.
    bool reset = false;
    const QMetaObject::Connection watch =
        connect(model_, &QAbstractItemModel::modelReset, this, [&reset] { reset = true; });
    emit opened();
    disconnect(watch);
    if (reset) apply_columns();
    widen_box_columns();
    popup_open_ = true;
    QComboBox::showPopup();
    // A list of no rows does not open: the box stays a box whose leave is checked.
    if (!view()->isVisible()) {
        popup_open_ = false;
        lineEdit()->setText(text);
        return;
    }
    keep_popup_on_screen();
    lineEdit()->setText(text);
    if (position_ >= 0) set_list_current(position_);
}

void lookup_combo::widen_box_columns() {
    if (box_wide_.isEmpty()) return;
    const QStringList cols = model_->rows().columns();
    int total = 0;
    for (int i = 0; i < cols.size(); ++i) {
        if (view_->isColumnHidden(i)) continue;
        if (box_wide_.contains(cols[i], Qt::CaseInsensitive)) view_->setColumnWidth(i, width());
        total += view_->columnWidth(i);
    }
    view_->setMinimumWidth(total + view_->verticalScrollBar()->sizeHint().width() + 4);
}

void lookup_combo::keep_popup_on_screen() {
    // The list may be wider than the box (its columns): it is kept inside the screen's work area,
    // narrowed to it when it is wider still.
    QWidget* popup = view_->window();
    if (!popup || popup == window()) return;
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    const QRect area = s->availableGeometry();
    QRect g = popup->geometry();
    if (g.width() > area.width()) g.setWidth(area.width());
    if (g.height() > area.height()) g.setHeight(area.height());
    if (g.right() > area.right()) g.moveRight(area.right());
    if (g.left() < area.left()) g.moveLeft(area.left());
    if (g.bottom() > area.bottom()) g.moveBottom(area.bottom());
    if (g.top() < area.top()) g.moveTop(area.top());
    if (g != popup->geometry()) popup->setGeometry(g);
}

void lookup_combo::hidePopup() {
    hiding_ = true;
    QComboBox::hidePopup();
    hiding_ = false;
    popup_open_ = false;
    if (picking_) {
        // The picked row is handed on next and the closing follows it, or follows this event when
        // the list hands on no row after all.
        close_pending_ = true;
        QTimer::singleShot(0, this, [this] { end_pick(); });
        return;
    }
    emit closed();
}

bool lookup_combo::leave() {
    return leave_.run(this, [this] { lineEdit()->selectAll(); }, [this] { emit left(); });
}

void lookup_combo::focusOutEvent(QFocusEvent* e) {
    QComboBox::focusOutEvent(e);
    if (locked_ || popup_open_ || e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason) return;
    leave();
}

namespace {

// Makes the entry equal to the typed text current when the box loses the focus.
class exact_entry_filter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::FocusOut)
            if (auto* box = qobject_cast<QComboBox*>(watched) ? qobject_cast<QComboBox*>(watched)
                                                               : qobject_cast<QComboBox*>(watched->parent());
                box && box->isEditable()) {
                const QString typed = box->currentText();
                const int now = box->currentIndex();
                // An entry picked stays, also where an earlier entry has the same text.
                const bool stands = now >= 0 && box->itemText(now).trimmed() == typed.trimmed();
                const int at = stands ? -1 : box->findText(typed.trimmed(), Qt::MatchFixedString);
                if (at >= 0 && at != now && box->itemText(at).trimmed() == typed.trimmed()) {
                    box->setCurrentIndex(at);
                    box->setEditText(typed);
                }
            }
        return QObject::eventFilter(watched, e);
    }
};

}  // namespace

void exact_typing(QComboBox* box) {
    if (!box || !box->isEditable() || qobject_cast<lookup_combo*>(box)) return;
    if (box->property("exact typing").toBool()) return;
    box->setProperty("exact typing", true);
    if (QCompleter* c = box->completer()) {
        c->setCompletionMode(QCompleter::PopupCompletion);
        c->setCaseSensitivity(Qt::CaseInsensitive);
        c->setFilterMode(Qt::MatchStartsWith);
    }
    auto* filter = new exact_entry_filter(box);
    box->installEventFilter(filter);
    if (box->lineEdit()) box->lineEdit()->installEventFilter(filter);
}

}  // namespace widgets
