/*
 * Gives an entry grid two linked item lists, one on the code column and one on the name column,
 * and keeps both cells of a row in step whichever list is used. The lists are bound to their data
 * first, then given columns, attached to the grid and set to check typed text. When the rules ask
 * for it, F9 in the grid narrows the name lists by the words of the current row, and closing a
 * name list lifts the filter again. Grids that share their name lists also share the flag that
 * says a filter is on.
 */
#include "documents/item_drop_downs.h"

#include <memory>

#include "documents/document_screen.h"
#include "library/lookup_binding.h"
#include "library/lookup_stamp_queries.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/lookup_combo.h"

namespace documents {

item_drop_downs attach_item_drop_downs(QWidget* screen, widgets::data_grid* grid, lookup_lists& lists,
                                       session_state& s, const QString& kind, const char* number_name,
                                       const char* name_name, const QString& code_column,
                                       const QString& name_column, const item_drop_down_rules& rules) {
    item_drop_downs d;
    d.by_number = new widgets::grid_drop_down(screen);
    d.by_number->setObjectName(QString::fromLatin1(number_name));
    bind_lookup(d.by_number, lists, s, kind);
    d.by_name = new widgets::grid_drop_down(screen);
    d.by_name->setObjectName(QString::fromLatin1(name_name));
    bind_lookup(d.by_name, lists, s, kind);
    // The name column holds the item's name, so choosing from this list must yield the name.
    d.by_name->set_value_column(QStringLiteral("name"));
    if (rules.names_by_name) {
        // Sorted again after each re-read the opening makes (connected after the binding's).
        widgets::grid_drop_down* names = d.by_name;
        const auto by_names = [names] {
            // Rows without a `name` column cannot be sorted by it and are left as they are.
            if (names->rows().column_index(QStringLiteral("name")) < 0) return;
            names->rows().sort(QStringLiteral("name"));
            names->reset();
        };
        // Called once directly as well, for rows the binding has already filled before the list is
        // first opened.
        by_names();
        QObject::connect(names, &widgets::grid_drop_down::opened, names, by_names);
    }
    std::vector<widgets::grid_column> name_cols{
        document_column(QStringLiteral("number"), QStringLiteral("كد كالا"), {}, 100),
        document_column(QStringLiteral("name"), QStringLiteral("!( f9 key for Filtering ) نام کالا"), {}, 220)};
    // The class, group and unit columns are added together, and the presence of `tabag` alone
    // decides it.
    if (d.by_name->list().rows().column_index(QStringLiteral("tabag")) >= 0) {
        name_cols.push_back(document_column(QStringLiteral("tabag"), QStringLiteral("طبقه كالا"), {}, 80));
        name_cols.push_back(document_column(QStringLiteral("band"), QStringLiteral("گروه كالا"), {}, 80));
        name_cols.push_back(document_column(QStringLiteral("unit"), QStringLiteral("واحد"), {}, 60));
    }
    d.by_name->set_columns(name_cols);
    grid->attach_drop_down(code_column, d.by_number);
    grid->attach_drop_down(name_column, d.by_name);
    auto take_item = [grid, code_column, name_column](widgets::grid_drop_down* list) {
        const int row = grid->current_row();
        // Without a current row in the grid or a chosen row in the list, neither cell is touched;
        // otherwise both are written from the same list row, so code and name belong to one item.
        if (row < 0 || list->position() < 0) return;
        const db::row_set& r = list->list().rows();
        grid->set_text(row, code_column, r.value_at(list->position(), QStringLiteral("number")).toString().trimmed());
        grid->set_text(row, name_column, r.value_at(list->position(), QStringLiteral("name")).toString().trimmed());
    };
    // Builds a handler for one column. It looks up the current row when it runs, not when it is
    // made, so it empties the cell of the row being edited at that time.
    auto clear_cell = [grid](const QString& column) {
        return [grid, column] {
            if (grid->current_row() >= 0) grid->set_text(grid->current_row(), column, QString());
        };
    };
    widgets::grid_drop_down* by_number = d.by_number;
    widgets::grid_drop_down* by_name = d.by_name;
    // A refusal without a message empties the other cell of the row.
    const auto refused = [&](const QString& other) -> std::function<void()> {
        // clear_cell() copies the column name into its handler, so the handler may outlive this
        // call although `refused` itself holds references to local variables.
        return rules.silent_refusal ? clear_cell(other) : std::function<void()>{};
    };
    // A typed text is matched with the list's own fields, whatever the grid calls its columns.
    require_in_list(by_number, QStringLiteral("number"), screen, [=](int) { take_item(by_number); },
                    clear_cell(name_column), {}, refused(name_column));
    // The mirror of the code list above: it matches on `name` and empties the code cell, so that
    // no code is left beside a name it does not belong to.
    require_in_list(by_name, QStringLiteral("name"), screen, [=](int) { take_item(by_name); }, clear_cell(code_column),
                    {}, refused(code_column));

    if (rules.f9 == item_drop_down_rules::narrowing::none) return d;
    // Sharing needs a partner that was itself attached with F9 narrowing; otherwise this grid
    // starts a set of its own.
    const bool shared = rules.shares_names_with && rules.shares_names_with->narrowed_names;
    d.narrowed_names = shared ? rules.shares_names_with->narrowed_names
                              : std::make_shared<std::vector<widgets::grid_drop_down*>>();
    d.names_narrowed = shared && rules.shares_names_with->names_narrowed ? rules.shares_names_with->names_narrowed
                                                                         : std::make_shared<bool>(false);
    // The vector is shared, so lists added later are seen by earlier handlers: once a second grid
    // joins, the vector holds both name lists and F9 in either grid narrows both.
    d.narrowed_names->push_back(by_name);
    const std::shared_ptr<std::vector<widgets::grid_drop_down*>> names = d.narrowed_names;
    const item_drop_down_rules::narrowing how = rules.f9;
    const bool codes_too = rules.narrows_codes;
    auto narrow = [by_number, names, how, codes_too](const QString& typed) {
        const QString text = typed.trimmed();
        // Works on a copy, so that adding the code list below does not make the shared vector grow
        // at each F9.
        std::vector<widgets::grid_drop_down*> lists = *names;
        if (codes_too) lists.push_back(by_number);
        for (widgets::grid_drop_down* list : lists) {
            // The try stands inside the loop, so a filter that fails on one list does not keep the
            // others from being narrowed.
            try {
                QString words = text;
                db::filter whole;
                whole.conditions.push_back(
                    db::condition{QStringLiteral("name"), db::condition::op::like, QLatin1Char('%') + text + QLatin1Char('%')});
                // Empty text lifts the filter, which is how the closing handler undoes a
                // narrowing. For the whole-text way, a typed " ab " is trimmed and matched as
                // "%ab%", anywhere in the name.
                if (text.isEmpty())
                    list->rows().clear_filter();
                else if (how == item_drop_down_rules::narrowing::words)
                    list->rows().apply_filter(build_like_filter(QStringLiteral("name"), words));
                else
                    list->rows().apply_filter(whole);
                list->reset();
            } catch (...) {
                // a filter that cannot be applied leaves the list as it was
            }
        }
    };
    const std::shared_ptr<bool> narrowed = d.names_narrowed;
    QObject::connect(grid, &widgets::data_grid::key_down, by_name,
                     [grid, name_column, narrow, narrowed](int key, Qt::KeyboardModifiers) {
                         if (key != Qt::Key_F9 || grid->current_row() < 0) return;
                         const QModelIndex at = grid->currentIndex();
                         auto* editor = qobject_cast<widgets::lookup_combo*>(grid->indexWidget(at));
                         const bool editing_name = editor && grid->column_name(at.column()) == name_column;
                         // Text still being typed is only in the editor and not yet in the cell,
                         // so it is read from there while the name is edited. From another cell of
                         // the row the stored name is used, and no list is opened.
                         const QString words =
                             editing_name ? editor->currentText() : grid->text(grid->current_row(), name_column);
                         narrow(words);
                         *narrowed = !words.trimmed().isEmpty();
                         if (editing_name) {
                             // Puts the typed words back after the list under the editor has been
                             // reset, so the user can go on typing.
                             editor->setEditText(words);
                             editor->showPopup();
                         }
                     });
    QObject::connect(by_name, &widgets::grid_drop_down::closed, by_name, [narrow, narrowed] {
        // The flag is cleared before the lists are reset, so closing another list that shares it
        // finds nothing left to undo.
        if (!*narrowed) return;
        *narrowed = false;
        narrow(QString());
    });
    return d;
}

}  // namespace documents
