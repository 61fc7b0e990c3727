#include "platform/widgets/grid_delegate.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QMetaProperty>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QTimer>

#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/key_filter.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/text_format.h"
#include "platform/widgets/widget_messages.h"

namespace widgets {

grid_delegate::grid_delegate(data_grid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

namespace {

// A cell's length limit holds what is typed, never what is stored: an editor opened on a longer
// stored value shows it whole, and as it is shortened the room left for typing shrinks back to the
// limit. Setting the text of a QLineEdit whose maximum is below its length would cut it.
void hold_typed_length(QLineEdit* edit, int limit) {
    if (limit <= 0) return;
    edit->setMaxLength(limit);
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, limit](const QString& text) {
        edit->setMaxLength(std::max(limit, int(text.size())));
    });
}

void set_whole_text(QLineEdit* edit, int limit, const QString& text) {
    if (limit > 0) edit->setMaxLength(std::max(limit, int(text.size())));
    edit->setText(text);
}

// Text with no right-to-left letter that holds a Latin letter or a bracket: a code, which a
// right-to-left paragraph would cut into runs shown in reverse order.
bool needs_left_to_right(const QString& t) {
    bool code = false;
    for (QChar c : t) {
        const QChar::Direction d = c.direction();
        if (d == QChar::DirR || d == QChar::DirAL) return false;
        if (d == QChar::DirL || c == u'(' || c == u')' || c == u'[' || c == u']') code = true;
    }
    return code;
}

// A column format of digit places and separators such as "####/##/##" (a date) or "##:##" is the
// cell's entry mask: the Qt input mask that takes a digit at each "#", or empty for other formats.
QString entry_mask_of(const QString& format, bool with_point = false) {
    if (!with_point && !format.contains(u'/') && !format.contains(u':')) return QString();
    QString mask;
    for (QChar c : format) {
        if (c == u'#')
            mask += u'0';
        else if (c == u'/' || c == u':' || c == u'-' || (with_point && c == u'.'))
            mask += c;
        else
            return QString();
    }
    return mask + QStringLiteral("; ");
}

// The text of a masked cell editor without its blanks; only separators left is an empty cell.
QString unmasked_text(const QLineEdit* edit) {
    const QString t = edit->text();
    for (QChar c : t)
        if (c.isLetterOrNumber()) return t;
    return QString();
}

}  // namespace

void grid_delegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    // A chosen column is shaded, the cell's own colour mixed with the selection's, so that the
    // rows highlighted by a search still stand out in it.
    if (grid_->grid_model().column_selected(index.column()) && !(option->state & QStyle::State_Selected)) {
        const QColor own = option->backgroundBrush.style() == Qt::NoBrush ? option->palette.color(QPalette::Base)
                                                                          : option->backgroundBrush.color();
        const QColor mark = option->palette.color(QPalette::Highlight);
        const auto mix = [](int a, int b) { return (a * 2 + b) / 3; };
        option->backgroundBrush =
            QBrush(QColor(mix(own.red(), mark.red()), mix(own.green(), mark.green()), mix(own.blue(), mark.blue())));
    }
    if (option->direction == Qt::RightToLeft && needs_left_to_right(option->text))
        option->text = QChar(0x2066) + option->text + QChar(0x2069);  // LRI ... PDI
}

QString grid_delegate::number_refused_text() {
    return QStringLiteral(" در اين ستون فقط عدد وارد كنيد ");
}

bool grid_delegate::is_number_column(int logical) const {
    if (grid_->drop_down(logical)) return false;
    return is_number_pattern(grid_->grid_model().columns()[size_t(logical)].format);
}

bool grid_delegate::number_accepted(const QString& text, int logical) const {
    const QString ascii = to_ascii_digits(text);
    const auto* accept = grid_->key_filter(logical);
    auto passes = [accept](QChar c) {
        if (!accept) return true;
        try {
            return (*accept)(c);
        } catch (...) {
            return false;
        }
    };
    for (QChar c : ascii)
        if (!c.isSpace() && !passes(c)) return false;
    return is_number_text(ascii, passes(u'%'));
}

void grid_delegate::refuse_grid_key() const {
    if (!grid_->refused_keys_silent()) refuse_key();
}

void grid_delegate::refuse_entry(const QModelIndex& index, const QString& typed, const QString& message) const {
    if (refusal_at_.isValid() && refusal_at_ == index) return;
    refusal_at_ = index;
    // After the editor has closed: the cell is current again, showing its old value, the message
    // comes once, and the cell opens again with what was typed, so that nothing typed is lost.
    QPointer<data_grid> grid(grid_);
    const QPersistentModelIndex at(index);
    const grid_delegate* self = this;
    QTimer::singleShot(0, grid_, [grid, at, self, typed, message] {
        if (!grid) return;
        self->refusal_at_ = QPersistentModelIndex();
        if (at.isValid()) grid->setCurrentIndex(at);
        show_refusal(grid, message);
        if (!grid) return;
        grid->setFocus(Qt::OtherFocusReason);
        if (at.isValid() && grid->currentIndex() == at) {
            self->refused_index_ = at;
            self->refused_text_ = typed;
            grid->edit(at);
        }
    });
}

void grid_delegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const int below = grid_->grid_model().stacked_below(index.column());
    if (below < 0) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The cell's background, selection and focus as usual, then the two values, one per line.
    QStyleOptionViewItem first = option;
    initStyleOption(&first, index);
    const QString first_text = first.text;
    first.text.clear();
    const QWidget* w = option.widget;
    QStyle* style = w ? w->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &first, painter, w);
    QStyleOptionViewItem second = option;
    initStyleOption(&second, index.sibling(index.row(), below));
    const QRect r = option.rect.adjusted(3, 1, -3, -1);
    const int half = r.height() / 2;
    const bool selected = option.state & QStyle::State_Selected;
    auto draw = [&](const QStyleOptionViewItem& o, const QRect& line, const QString& text) {
        painter->save();
        painter->setFont(o.font);
        painter->setPen(o.palette.color(QPalette::Normal, selected ? QPalette::HighlightedText : QPalette::Text));
        const Qt::Alignment a = QStyle::visualAlignment(option.direction, o.displayAlignment);
        painter->drawText(line, int(a | Qt::AlignVCenter) | Qt::TextSingleLine,
                          o.fontMetrics.elidedText(text, Qt::ElideRight, line.width()));
        painter->restore();
    };
    draw(first, QRect(r.left(), r.top(), r.width(), half), first_text);
    draw(second, QRect(r.left(), r.top() + half, r.width(), r.height() - half), second.text);
}

QWidget* grid_delegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
    grid_drop_down* list = grid_->drop_down(index.column());
    const grid_column& column = grid_->column(grid_->column_name(index.column()));
    if (!list) {
        auto* edit = new QLineEdit(parent);
        edit->setFrame(false);
        edit->setAlignment(to_qt(column.alignment));
        const QString mask =
            column.entry_mask.isEmpty() ? entry_mask_of(column.format) : entry_mask_of(column.entry_mask, true);
        if (!mask.isEmpty()) {
            // Dates and times read left to right whatever the screen's direction.
            edit->setInputMask(mask);
            edit->setLayoutDirection(Qt::LeftToRight);
        } else {
            hold_typed_length(edit, column.max_length);
        }
        if (column.button) {
            // The cell's button sits at the end of its entry while the cell is entered.
            QAction* press = edit->addAction(grid_->style()->standardIcon(QStyle::SP_DirOpenIcon),
                                             QLineEdit::TrailingPosition);
            press->setObjectName(QStringLiteral("cell_button"));
            const QPersistentModelIndex cell(index);
            data_grid* grid = grid_;
            connect(press, &QAction::triggered, grid, [grid, cell] {
                if (cell.isValid()) emit grid->cell_button_pressed(cell.row(), grid->column_name(cell.column()));
            });
        }
        return edit;
    }
    auto* combo = new lookup_combo(parent);
    if (combo->lineEdit()) hold_typed_length(combo->lineEdit(), column.max_length);
    combo->set_shared_model(&list->list());
    combo->set_display_column(list->value_column());
    combo->set_search_mode(list->search_mode());
    combo->setFrame(false);
    if (list->look()) combo->set_look(*list->look());
    connect(combo, &lookup_combo::opened, list, &grid_drop_down::opened);
    connect(combo, &lookup_combo::closed, list, &grid_drop_down::closed);
    connect(combo->lineEdit(), &QLineEdit::textEdited, list, [list, combo] { list->set_position(combo->position()); });
    const QPersistentModelIndex cell(index);
    connect(combo, &lookup_combo::chosen, this, [this, list, combo, cell](int position) {
        list->set_position(position);
        emit list->chosen(position);
        // A choice is a finished entry: the cell takes it at once, while the combo is still the
        // cell's editor (a list that closes after the grid moved on hands nothing over).
        if (cell.isValid() && grid_->indexWidget(cell) == combo) emit const_cast<grid_delegate*>(this)->commitData(combo);
    });
    return combo;
}

void grid_delegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    QString text = index.data(Qt::EditRole).toString();
    if (refused_index_.isValid() && refused_index_ == index) {
        text = refused_text_;
        refused_index_ = QPersistentModelIndex();
    }
    const int limit = grid_->column(grid_->column_name(index.column())).max_length;
    if (auto* combo = qobject_cast<lookup_combo*>(editor)) {
        if (combo->lineEdit()->text() != text) set_whole_text(combo->lineEdit(), limit, text);
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        if (edit->text() != text) set_whole_text(edit, edit->inputMask().isEmpty() ? limit : 0, text);
        if (!edit->inputMask().isEmpty()) edit->setCursorPosition(0);
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void grid_delegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    if (auto* combo = qobject_cast<lookup_combo*>(editor)) {
        const QString text = combo->lineEdit()->text();
        grid_drop_down* list = grid_->drop_down(index.column());
        if (list && !list->validate(text)) {
            // Refused: the cell keeps its old value and opens again with the typed text.
            refused_index_ = index;
            refused_text_ = list->take_reopen_text().value_or(text);
            data_grid* grid = grid_;
            const QPersistentModelIndex again(index);
            QTimer::singleShot(0, grid, [grid, again] {
                if (!again.isValid()) return;
                grid->setCurrentIndex(again);
                grid->edit(again);
            });
            return;
        }
        model->setData(index, list ? list->take_accepted_text().value_or(text) : text, Qt::EditRole);
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        QString text = edit->inputMask().isEmpty() ? edit->text() : unmasked_text(edit);
        if (is_number_column(index.column())) {
            // A number's mask leaves its point after a whole number typed ("12." for 12).
            if (!edit->inputMask().isEmpty() && text.endsWith(u'.')) text.chop(1);
            if (refusal_at_.isValid() && refusal_at_ == index) return;
            if (!number_accepted(text, index.column())) {
                refuse_entry(index, text, number_refused_text());
                return;
            }
            // Persian digits are kept as the ASCII digits every reader of the cell expects.
            model->setData(index, to_ascii_digits(text), Qt::EditRole);
            return;
        }
        if (!edit->inputMask().isEmpty() && grid_->checks_date(index.column())) {
            if (refusal_at_.isValid() && refusal_at_ == index) return;
            // Judged as the mask shows it, blanks in place.
            if (const QString message = jalali_date_edit::date_error(text.isEmpty() ? text : edit->displayText());
                !message.isEmpty()) {
                refuse_entry(index, text, message);
                return;
            }
        }
        model->setData(index, text, Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

namespace {
// Whether what the editor holds is other than the cell's value.
bool entry_differs(QWidget* editor, const QModelIndex& index) {
    QString typed;
    if (auto* edit = qobject_cast<QLineEdit*>(editor))
        typed = edit->text();
    else if (auto* combo = qobject_cast<QComboBox*>(editor))
        typed = combo->currentText();
    else if (const QMetaProperty p = editor->metaObject()->userProperty(); p.isValid())
        typed = p.read(editor).toString();
    return typed != index.data(Qt::EditRole).toString();
}
}  // namespace

bool grid_delegate::eventFilter(QObject* object, QEvent* event) {
    auto* editor = qobject_cast<QWidget*>(object);
    if (editor && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // F2 and F5 are the screen's, Ctrl+Tab leaves the grid: the entry is taken into its cell,
        // the editor closes, and the key goes on to the grid (and from there to the screen).
        if (data_grid::is_form_key(key) || data_grid::is_leave_key(key)) {
            if (grid_->indexWidget(grid_->currentIndex()) == editor) {
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            }
            QKeyEvent again(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
            QCoreApplication::sendEvent(grid_, &again);
            return true;
        }
        const bool popup_open =
            qobject_cast<lookup_combo*>(editor) && qobject_cast<lookup_combo*>(editor)->view()->isVisible();
        // Esc in a cell being typed is the screen's key, as from any other control: it goes on
        // to the screen at once (its Esc rule closes it, or asks first when it keeps typed edits),
        // and the cell keeps its entry while the screen stays. An open drop-down list takes Esc
        // itself and only closes; a grid on no screen that takes Esc, or on a screen Esc leaves
        // open, gives the entry up.
        const auto kept_open = [this] {
            // The screen the grid stands on, up to its window: a dialog opened from a screen kept
            // open is a screen of its own.
            for (const QWidget* w = grid_; w; w = w->parentWidget()) {
                if (w->property(keeps_open_on_escape).toBool()) return true;
                if (w->isWindow()) break;
            }
            return false;
        };
        if (key->key() == Qt::Key_Escape && !popup_open && QApplication::activePopupWidget() == nullptr &&
            grid_->parentWidget() && !kept_open()) {
            if (grid_->indexWidget(grid_->currentIndex()) == editor && entry_differs(editor, grid_->currentIndex()))
                emit grid_->entry_held_on_escape();
            const QPointer<QWidget> alive(editor);
            QKeyEvent again(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
            QCoreApplication::sendEvent(grid_->parentWidget(), &again);
            if (again.isAccepted() || !alive) return true;
        }
        grid_->editor_key(key->key(), key->modifiers());
        if (grid_->drops_enter() && !popup_open && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter))
            return true;
        if (grid_->enter_as_tab() && !popup_open && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            if (grid_->indexWidget(grid_->currentIndex()) == editor) {
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::EditNextItem);
            }
            return true;
        }
        if (auto* edit = qobject_cast<QLineEdit*>(editor); edit || qobject_cast<lookup_combo*>(editor)) {
            const QModelIndex current = grid_->currentIndex();
            const int column = current.isValid() ? current.column() : -1;
            const auto* accept = column >= 0 ? grid_->key_filter(column) : nullptr;
            const bool number = column >= 0 && edit && is_number_column(column);
            key_rule rule;
            if (accept) {
                rule = *accept;
            } else if (number && grid_->number_keys_of(column) == data_grid::number_keys::drop) {
                // What a number can hold: digits, separators, a sign and a percent; a letter never.
                rule = [](QChar c) {
                    return (c >= u'0' && c <= u'9') || c == u',' || c == u'.' || c == u'-' || c == u'%';
                };
            }
            // Persian digits are typed into number and filtered cells as the ASCII digits every
            // reader of the cell expects; a text cell keeps what was typed.
            if (accept && grid_->clipboard_keys_filtered() &&
                (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Paste))) {
                refuse_grid_key();
                return true;
            }
            if (accept || number) {
                switch (judge_key(key, rule)) {
                    case typed_key::pass:
                        break;
                    case typed_key::refused:
                        refuse_grid_key();
                        return true;
                    case typed_key::as_ascii:
                        send_as_ascii(edit ? static_cast<QWidget*>(edit) : editor, key);
                        return true;
                }
            }
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

}  // namespace widgets
