/*
 * Builds the drop-down lists and combo boxes that sales and similar screens hang on their line
 * grids, and the checks on what is typed there. The attach functions create each list as a child
 * of the screen, fill it from the session's database or the look-up catalogue and tie it to a grid
 * column. Other functions then change the checks or the F9 narrowing of lists already attached, so
 * they have to run afterwards. Several handlers hold the session by reference, so it must outlive
 * the screen. At the end an adapter offers these functions through the documents interface, once
 * install_line_lookups has run.
 */
#include "sales/sale_line_lists.h"

#include <QApplication>
#include <QHash>
#include <functional>
#include <memory>
#include <QLineEdit>
#include <QTimer>

#include "documents/document_screen.h"
#include "library/error_handler.h"
#include "library/lookup_binding.h"
#include "library/lookup_catalogue.h"
#include "library/lookup_views.h"
#include "library/lookup_stamp_queries.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "platform/db/connection.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/db/row_set.h"
#include "masterdata/coded_list_queries.h"
#include "masterdata/lists/list_queries.h"
#include "sales/sale_invoice_queries.h"

namespace sales {

namespace {

using documents::document_column;
// Shared by the checks below that refuse with a message: containers, centres, projects, contracts,
// and the item lists when they have no rows.
const QString msg_invalid = QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");

// The look-up kind of the items that can be sold, re-read when the item table's stamp moves.
void add_sale_item_kind() {
    // The loader receives its connection and company as arguments and captures nothing, so the
    // registered kind does not depend on the session that added it. The two last "number" entries
    // follow the columns; attach_line_lists later reads those columns back from the catalogue to
    // build its lists.
    lookup_catalogue::shared().add({QStringLiteral("sale_part_list"),
                                    QStringLiteral("stock_part"),
                                    QStringLiteral("stock_part"),
                                    [](db::connection& c, int company) {
                                        // The names as the lists show them, without their padding,
                                        // and a unit of "0" empty as the number columns show a 0.
                                        db::row_set rows = sale_item_list(c, company);
                                        // The rows are changed in place: set_value writes to the
                                        // current record, so move_to must come first in each
                                        // round.
                                        for (int i = 0; i < rows.record_count(); ++i) {
                                            rows.move_to(i);
                                            rows.set_value(QStringLiteral("name"), rows.text(QStringLiteral("name")).trimmed());
                                            if (rows.text(QStringLiteral("unit")).trimmed() == u"0")
                                                rows.set_value(QStringLiteral("unit"), QString());
                                        }
                                        return rows;
                                    },
                                    {{QStringLiteral("number"), QStringLiteral("كد كالا"), 100},
                                     {QStringLiteral("name"), QStringLiteral("نام كالا"), 220},
                                     {QStringLiteral("unit"), QStringLiteral("واحد کالا"), 60},
                                     {QStringLiteral("quantity"), QStringLiteral("موجودي رزرو"), 80},
                                     {QStringLiteral("f_quantity"), QStringLiteral("موجودي قطعي"), 80},
                                     {QStringLiteral("price"), QStringLiteral("قيمت فروش"), 90},
                                     {QStringLiteral("last_sale"), QStringLiteral("آخرين فروش"), 90},
                                     {QStringLiteral("max_sale"), QStringLiteral("بالاترين فروش"), 90},
                                     {QStringLiteral("last_kharid"), QStringLiteral("آخرين خريد"), 90}},
                                    QStringLiteral("number"),
                                    QStringLiteral("number")});
}

// The entries of coded list `kind`, in the list's own order or, `by_name`, trimmed and sorted.
db::row_set coded_texts(db::connection& c, int company, int kind, bool by_name = false) {
    // With `by_name` the blanks are removed before sorting, because leading padding would
    // otherwise decide the order. The sort compares character codes, not the order of the Persian
    // alphabet. Without it the texts keep both their stored order and their padding.
    QStringList texts = masterdata::lists::coded_list_texts(c, kind, company);
    if (by_name) {
        for (QString& t : texts) t = t.trimmed();
        texts.sort();
    }
    // The lists expect a row set, so each text becomes a row with the single column "explain",
    // which callers also use as the value column.
    std::vector<QVector<QVariant>> rows;
    for (const QString& v : texts) rows.push_back({v});
    return db::row_set({QStringLiteral("explain")}, rows);
}

// The F9 narrowing of a line list; lives as a child of the list. It is undone when the list
// closes (after a row picked was handed on), or, once it lasts until a choice, when a row of the
// list is chosen.
class line_narrowing : public QObject {
public:
    // Being a child of the list, the object is deleted with it and needs no other owner. The
    // connection is kept in `undo_` so that last_until_chosen can replace it.
    explicit line_narrowing(widgets::grid_drop_down* list) : QObject(list), list_(list) {
        undo_ = connect(list, &widgets::grid_drop_down::closed, this, [this] { show_every_entry(); });
    }
    void last_until_chosen() {
        // The closing handler has to go first, or the filter would still be cleared when the list
        // closes without a choice. On a second call this line removes the earlier choice handler,
        // so one connection remains. The zero timer puts the clearing off until control returns to
        // the event loop; clearing at once could move the list off the chosen row while other
        // handlers still read it.
        disconnect(undo_);
        // Once whoever listens to the choice has read the chosen row.
        undo_ = connect(list_, &widgets::grid_drop_down::chosen, this,
                        [this] { QTimer::singleShot(0, this, [this] { show_every_entry(); }); });
    }

private:
    // Changing the filter on the rows is followed by reset() here, as it is where the filter is
    // applied, so the list starts afresh on the changed rows.
    void show_every_entry() {
        list_->rows().clear_filter();
        list_->reset();
    }

    // Not owned: it points to this object's own parent, which lives at least as long.
    widgets::grid_drop_down* list_;
    QMetaObject::Connection undo_;
};

// F9 in `column` of the lines narrows `list` to the entries whose `list_column` holds the words
// being typed in the cell (its text when it is not in edit); on a blank cell every entry shows
// again, and a text the filter cannot take leaves the list as it was.
void narrow_on_f9(QWidget* screen, widgets::data_grid* lines, const QString& column, widgets::grid_drop_down* list,
                  const QString& list_column) {
    // The screen is the context object, so the handler ends with the screen. It stays connected
    // for all keys and columns of the grid and filters them itself.
    QObject::connect(lines, &widgets::data_grid::key_down, screen,
                     [lines, column, list, list_column](int key, Qt::KeyboardModifiers) {
                         if (key != Qt::Key_F9 || lines->current_column() != column) return;
                         // While a cell is being edited its new text is still in the editor and
                         // not yet in the grid, so the editor is asked first. The ancestor test
                         // rules out a text box elsewhere on the screen that happens to have the
                         // focus; the stored cell text is used then.
                         auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                         QString typed = editor && lines->isAncestorOf(editor)
                                             ? editor->text().trimmed()
                                             : lines->text(lines->current_row(), column).trimmed();
                         try {
                             // An empty text clears the filter instead of applying an empty one,
                             // so F9 on a blank cell also cancels an earlier narrowing.
                             if (typed.isEmpty())
                                 list->rows().clear_filter();
                             else
                                 list->rows().apply_filter(build_like_filter(list_column, typed));
                             list->reset();
                         } catch (...) {
                             // a filter that cannot be applied leaves the list as it was
                         }
                     });
    // Created once per list, not per key press. The list owns it, and narrowing_lasts_until_chosen
    // later finds it among the list's children.
    new line_narrowing(list);
}

// Writes the code and name of `list`'s current item into the current line.
void line_item(widgets::data_grid* lines, widgets::grid_drop_down* list) {
    // Does nothing without a current line or a current list entry. Code and name are written
    // together, whichever of the two cells was used, so the pair on the line belongs to one item.
    const int row = lines->current_row();
    if (row < 0 || list->position() < 0) return;
    lines->set_text(row, QStringLiteral("part"), list->list().rows().value_at(list->position(), QStringLiteral("number")).toString().trimmed());
    lines->set_text(row, QStringLiteral("part_name"), list->list().rows().value_at(list->position(), QStringLiteral("name")).toString().trimmed());
}

// Empties `column` of the current line.
std::function<void()> clear_cell(widgets::data_grid* lines, const char* column) {
    // The row is looked up when the returned function runs, not when it is made, so it empties the
    // line current at that moment. `column` is kept as a bare pointer, so callers must pass text
    // that lives on, such as a string literal.
    return [lines, column] {
        if (lines->current_row() >= 0) lines->set_text(lines->current_row(), QString::fromLatin1(column), QString());
    };
}

}  // namespace

characteristic_lists attach_characteristic_lists(QWidget* screen, widgets::data_grid* lines, session_state& s,
                                                 bool checked, bool by_name, bool dish_by_stamp, bool f9_narrows) {
    characteristic_lists out;
    // The first part of each pair is the address of the result field, so one loop can build both
    // lists and store them. The kind decides the object name and the grid column.
    const std::pair<widgets::grid_drop_down**, int> lists[] = {{&out.dish, masterdata::coded_list_kind::first_attributes},
                                                               {&out.dish_serial, masterdata::coded_list_kind::second_attributes}};
    for (const auto& [list, kind] : lists) {
        auto* l = new widgets::grid_drop_down(screen);
        l->setObjectName(kind == masterdata::coded_list_kind::first_attributes ? QStringLiteral("dish_list") : QStringLiteral("dish_serial_list"));
        l->set_rows(coded_texts(*s.conn, s.company, kind, by_name));
        l->set_columns({documents::document_column(QStringLiteral("explain"), QStringLiteral("نام"), {}, 160)});
        l->set_value_column(QStringLiteral("explain"));
        const QString column = kind == masterdata::coded_list_kind::first_attributes ? QStringLiteral("dish") : QStringLiteral("dish_serial");
        lines->attach_drop_down(column, l);
        // The narrowing is optional here, unlike on the item name list, where attach_line_lists
        // sets it up in each case.
        if (f9_narrows) narrow_on_f9(screen, lines, column, l, QStringLiteral("explain"));
        *list = l;
    }
    // Without `checked` both lists keep the rows just read and accept whatever the grid lets
    // through; `dish_by_stamp` has no effect then. With it, only the container list gets
    // re-reading and a check, and the second list stays as built.
    if (!checked) return out;
    widgets::grid_drop_down* dish = out.dish;
    // Opening the containers reads them again: every time, or only when the containers' stamp
    // moved since they were last read.
    auto kept = std::make_shared<QString>();
    // The result is ignored: the call is made for `kept`, so that the first opening compares with
    // the stamp of about the time the rows were read instead of with an empty text. `kept` is
    // shared because the handler uses it long after this function has returned.
    if (dish_by_stamp) lookup_stamp_moved(*s.conn, QStringLiteral("stock_dish"), s.company, *kept);
    QObject::connect(dish, &widgets::grid_drop_down::opened, screen, [dish, &s, by_name, dish_by_stamp, kept] {
        run_guarded(QStringLiteral("dish_list"), [&] {
            // When the stamp has not moved the handler leaves before the query, and the list keeps
            // its rows. If the read below throws, set_rows is not reached and the earlier rows
            // stay as well.
            if (dish_by_stamp && !lookup_stamp_moved(*s.conn, QStringLiteral("stock_dish"), s.company, *kept)) return;
            dish->set_rows(coded_texts(*s.conn, s.company, masterdata::coded_list_kind::first_attributes, by_name));
        });
    });
    // A blank text passes, since a line need not name a container. When the list has no rows, any
    // other text is refused; the contract check in attach_line_lists does the opposite and accepts
    // it.
    dish->set_validate([screen, dish](const QString& text) {
        const QString t = text.trimmed();
        if (t.isEmpty() || (!dish->rows().empty() && dish->find_equal(QStringLiteral("explain"), t))) return true;
        active_prompts().message(screen, msg_invalid);
        return false;
    });
    return out;
}

sale_line_lists attach_sale_line_lists(QWidget* screen, widgets::data_grid* lines, lookup_lists& lookups,
                                       session_state& s, qint64 sale_information) {
    // Comes before attach_line_lists, which looks up "sale_part_list" by name and uses the result
    // at once.
    add_sale_item_kind();
    // Which price columns the item lists show is a sales setting.
    QStringList hidden;
    // A setting of 0 hides all four price columns and 2 hides only the last purchase price. Any
    // other value leaves `hidden` empty, so all prices show.
    if (sale_information == 0)
        hidden = {QStringLiteral("last_kharid"), QStringLiteral("price"), QStringLiteral("last_sale"),
                  QStringLiteral("max_sale")};
    if (sale_information == 2) hidden = {QStringLiteral("last_kharid")};
    sale_line_lists l = attach_line_lists(screen, lines, lookups, s, QStringLiteral("sale_part_list"), hidden);
    // Stock in two decimals, prices in whole rials; a 0 shows nothing.
    const QHash<QString, QString> formats{{QStringLiteral("quantity"), QStringLiteral("###,###.##")},
                                          {QStringLiteral("f_quantity"), QStringLiteral("###,###.##")},
                                          {QStringLiteral("price"), QStringLiteral("###,###")},
                                          {QStringLiteral("last_sale"), QStringLiteral("###,###")},
                                          {QStringLiteral("max_sale"), QStringLiteral("###,###")},
                                          {QStringLiteral("last_kharid"), QStringLiteral("###,###")}};
    // The columns are read back from the finished lists and set again, so captions, widths and
    // visibility from attach_line_lists are kept and only format and alignment change. Code, name
    // and unit have no entry in `formats` and stay as they were.
    for (widgets::grid_drop_down* list : {l.items_by_code, l.items_by_name}) {
        std::vector<widgets::grid_column> cols = list->list().columns();
        for (widgets::grid_column& c : cols)
            if (const auto f = formats.constFind(c.name); f != formats.constEnd()) {
                c.format = *f;
                c.alignment = widgets::cell_alignment::trailing;
            }
        list->set_columns(cols);
    }
    return l;
}

// The shared part for any item kind. Two lists are bound to the same kind, one for the code cell
// and one for the name cell, and a choice in either fills both cells. Centre and project lists
// follow, then contracts where the grid has that column. The sales version calls this and
// afterwards adjusts the item columns.
sale_line_lists attach_line_lists(QWidget* screen, widgets::data_grid* lines, lookup_lists& lookups,
                                  session_state& s, const QString& item_kind, const QStringList& hidden) {
    db::connection& c = *s.conn;
    const int company = s.company;
    sale_line_lists l;

    l.items_by_code = new widgets::grid_drop_down(screen);
    l.items_by_code->setObjectName(QStringLiteral("SSDBDropDown1"));
    bind_lookup(l.items_by_code, lookups, s, item_kind);
    l.items_by_name = new widgets::grid_drop_down(screen);
    l.items_by_name->setObjectName(QStringLiteral("SSDBDropDown2"));
    // The code list keeps the kind's order (by code), the name list takes the items by name.
    bind_lookup(l.items_by_name, lookups, s, item_kind, lookup_view{.order_by = QStringLiteral("name")});
    // The name cell must receive the name, while the code list is left with the value column its
    // binding gives it.
    l.items_by_name->set_value_column(QStringLiteral("name"));
    for (widgets::grid_drop_down* list : {l.items_by_code, l.items_by_name}) {
        std::vector<widgets::grid_column> cols;
        // The kind must already be in the catalogue of `lookups`, because the result of find is
        // used without a test. Hidden columns are still added, marked invisible, so both lists
        // have the same columns in the same order.
        for (const lookup_column& lc : lookups.catalogue().find(item_kind)->columns) {
            const bool visible = !hidden.contains(lc.name);
            QString caption = lc.caption;
            if (list == l.items_by_name && lc.name == u"name") caption = QStringLiteral("( f9 key for Filtering ) نام کالا");
            cols.push_back(document_column(lc.name, caption, {}, lc.width, visible));
        }
        list->set_columns(cols);
    }
    // Only the name list can be narrowed from its own cell; F9 in the code cell is not handled
    // here.
    narrow_on_f9(screen, lines, QStringLiteral("part_name"), l.items_by_name, QStringLiteral("name"));
    lines->attach_drop_down(QStringLiteral("part"), l.items_by_code);
    lines->attach_drop_down(QStringLiteral("part_name"), l.items_by_name);
    // The check receives two steps: one writes the code and name of the list's current item, the
    // other empties the partner cell. The lambda copies `l` as it stands now, so both item lists
    // have to be created before this point; the lists made further down are not yet in that copy.
    require_in_list(l.items_by_code, QStringLiteral("number"), screen, [=](int) { line_item(lines, l.items_by_code); },
                    clear_cell(lines, "part_name"));
    require_in_list(l.items_by_name, QStringLiteral("name"), screen, [=](int) { line_item(lines, l.items_by_name); },
                    clear_cell(lines, "part"));

    l.center = new widgets::grid_drop_down(screen);
    l.center->setObjectName(QStringLiteral("center_DropDown"));
    // The centre and project lists show the code first and the names without their outer blanks.
    bind_lookup(l.center, lookups, s, QStringLiteral("list_center"),
                lookup_view{.columns = {document_column(QStringLiteral("center_code"), QStringLiteral("كد"), {}, 70),
                                        document_column(QStringLiteral("center_name"), QStringLiteral("نام مركز"), {}, 200)},
                            .trimmed = {QStringLiteral("center_name")}});
    lines->attach_drop_down(QStringLiteral("center"), l.center);
    // No steps are passed for the centre, because no other cell of the line depends on its code.
    require_in_list(l.center, QStringLiteral("center_code"), screen);
    l.projeh = new widgets::grid_drop_down(screen);
    l.projeh->setObjectName(QStringLiteral("projeh_DropDown"));
    bind_lookup(l.projeh, lookups, s, QStringLiteral("list_projeh"),
                lookup_view{.columns = {document_column(QStringLiteral("projeh_code"), QStringLiteral("كد"), {}, 70),
                                        document_column(QStringLiteral("projeh_name"), QStringLiteral("نام پروژه"), {}, 200)},
                            .trimmed = {QStringLiteral("projeh_name")}});
    lines->attach_drop_down(QStringLiteral("projeh"), l.projeh);
    // A "0" counts as no project, like a blank, and passes without a look in the list. The
    // lambda's copy of `l` is made after the project list was created, so its pointer is set.
    l.projeh->set_validate([screen, l](const QString& text) {
        const QString t = text.trimmed();
        if (t.isEmpty() || t == u"0" || l.projeh->find_equal(QStringLiteral("projeh_code"), t)) return true;
        active_prompts().message(screen, msg_invalid);
        return false;
    });
    // The contract list belongs to the line grids that carry a contract column; a grid without one
    // (the purchase forecast) gets no list and no query for it.
    if (lines->column_index(QStringLiteral("gharar")) < 0) return l;
    l.gharar = new widgets::grid_drop_down(screen);
    l.gharar->setObjectName(QStringLiteral("gharar_DropDown"));
    // The contracts are read once, while the list is being attached, and no handler here reads
    // them again when the list opens.
    l.gharar->set_rows(sale_gharar_list(c, company));
    l.gharar->set_columns({document_column(QStringLiteral("mozoh"), QStringLiteral("موضوع قرارداد"), {}, 160),
                               document_column(QStringLiteral("person_name"), QStringLiteral("طرف قرارداد"), {}, 160),
                               document_column(QStringLiteral("date"), QStringLiteral("تاريخ"), {}, 90),
                               document_column(QStringLiteral("number"), QStringLiteral("شماره"), {}, 90)});
    l.gharar->set_value_column(QStringLiteral("number"));
    lines->attach_drop_down(QStringLiteral("gharar"), l.gharar);
    l.gharar->set_validate([screen, l](const QString& text) {
        const QString t = text.trimmed();
        // A company without contracts can type any text, because there is nothing to compare it
        // with. refuse_contracts_without_list replaces this rule for screens that want the
        // stricter one.
        if (l.gharar->rows().empty() || t.isEmpty() || t == u"0" ||
            l.gharar->find_equal(QStringLiteral("number"), t))
            return true;
        active_prompts().message(screen, msg_invalid);
        return false;
    });
    return l;
}

// Gives the item and centre lists another check after attach_line_lists has made them. An item
// that is not in the list is turned down without a message and empties the partner cell; a message
// appears only when the list has no rows at all. The centre check still shows its message on each
// refusal.
void quiet_item_refusals(QWidget* screen, widgets::data_grid* lines, const sale_line_lists& lists,
                         bool zero_centre_is_none) {
    struct item_list {
        widgets::grid_drop_down* list;
        QString key;
        const char* partner;
    };
    // Each list is paired with the other list's cell: leaving the code blank empties the name, and
    // leaving the name blank empties the code. A list that was not made is skipped.
    for (const item_list& i : {item_list{lists.items_by_code, QStringLiteral("number"), "part_name"},
                               item_list{lists.items_by_name, QStringLiteral("name"), "part"}}) {
        widgets::grid_drop_down* list = i.list;
        if (!list) continue;
        // `key` and the clearing function are copied into the lambda because the loop's entries
        // are gone by the time a text is checked.
        list->set_validate([screen, lines, list, key = i.key, other = clear_cell(lines, i.partner)](const QString& typed) {
            if (typed.trimmed().isEmpty()) {
                other();
                return true;
            }
            // With no rows the text cannot be looked up, so it is refused with the message and the
            // partner cell keeps its content.
            if (list->rows().empty()) {
                active_prompts().message(screen, msg_invalid);
                return false;
            }
            // line_item writes the entry at the list's current position, so it may run only after
            // find_equal has matched.
            if (list->find_equal(key, typed)) {
                line_item(lines, list);
                return true;
            }
            other();
            return false;
        });
    }
    if (widgets::grid_drop_down* center = lists.center) {
        center->set_validate([screen, center, zero_centre_is_none](const QString& text) {
            const QString t = text.trimmed();
            // With `zero_centre_is_none` a "0" means no centre; otherwise it must exist in the
            // list like any other code. An empty centre list refuses everything except a blank
            // and, where allowed, "0".
            if (t.isEmpty() || (zero_centre_is_none && t == u"0") ||
                (!center->rows().empty() && center->find_equal(QStringLiteral("center_code"), text)))
                return true;
            active_prompts().message(screen, msg_invalid);
            return false;
        });
    }
}

void narrowing_lasts_until_chosen(widgets::grid_drop_down* list) {
    if (!list) return;
    // dynamic_cast is needed because line_narrowing has no Q_OBJECT macro, which qobject_cast
    // requires. A list that was not set up by narrow_on_f9 has no such child and stays unchanged,
    // so the call belongs after the list is attached.
    for (QObject* child : list->children())
        if (auto* narrowing = dynamic_cast<line_narrowing*>(child)) narrowing->last_until_chosen();
}

void refuse_contracts_without_list(QWidget* screen, const sale_line_lists& lists) {
    widgets::grid_drop_down* gharar = lists.gharar;
    // Grids without a contract column have no such list, so there is nothing to set.
    if (!gharar) return;
    gharar->set_validate([screen, gharar](const QString& text) {
        const QString t = text.trimmed();
        if (t.isEmpty() || t == u"0") return true;
        // An empty list now fails the test instead of passing it: with no contracts stored, only a
        // blank or "0" is accepted.
        if (!gharar->rows().empty() && gharar->find_equal(QStringLiteral("number"), t)) return true;
        active_prompts().message(screen, msg_invalid);
        return false;
    });
}

void narrow_names_from_any_cell(QWidget* screen, widgets::data_grid* lines, const sale_line_lists& lists) {
    widgets::grid_drop_down* names = lists.items_by_name;
    if (!names) return;
    // The name cell itself is served where the lists are attached.
    QObject::connect(lines, &widgets::data_grid::key_down, screen, [lines, names](int key, Qt::KeyboardModifiers) {
        // F9 in the name cell is left to the handler made in attach_line_lists, so one key press
        // does not filter the same list twice. The list's own line_narrowing also undoes a filter
        // applied from here, as it watches the list and not the key.
        if (key != Qt::Key_F9 || lines->current_row() < 0 || lines->current_column() == u"part_name") return;
        // The focus is in another cell, so the stored name of the current line is used and not the
        // text in the editor.
        QString typed = lines->text(lines->current_row(), QStringLiteral("part_name")).trimmed();
        try {
            if (typed.isEmpty())
                names->rows().clear_filter();
            else
                names->rows().apply_filter(build_like_filter(QStringLiteral("name"), typed));
            names->reset();
        } catch (...) {
            // a filter that cannot be applied leaves the list as it was
        }
    });
}

void attach_letter_and_currency_lists(QWidget* screen, widgets::data_grid* lines, session_state& s) {
    auto* letters = new widgets::grid_drop_down(screen);
    letters->setObjectName(QStringLiteral("no_dabir_list"));
    // The three letter kinds are fixed in the program and need no query. No check is set here,
    // neither for this list nor for the currencies.
    letters->set_rows(db::row_set({QStringLiteral("no_dabir")}, {{QStringLiteral("وارده")}, {QStringLiteral("صادره")},
                                                                {QStringLiteral("داخلي")}}));
    letters->set_columns({document_column(QStringLiteral("no_dabir"), QStringLiteral("نوع نامه"), {}, 100)});
    letters->set_value_column(QStringLiteral("no_dabir"));
    lines->attach_drop_down(QStringLiteral("no_dabir"), letters);
    attach_currency_list(screen, lines, s);
}

void attach_currency_list(QWidget* screen, widgets::data_grid* lines, session_state& s) {
    auto* currencies = new widgets::grid_drop_down(screen);
    currencies->setObjectName(QStringLiteral("no_dollar_list"));
    // Only the read stands inside the guard. Columns, value column and attachment follow outside
    // it, so they do not depend on rows having been set. The names are trimmed but stay in the
    // coded list's own order.
    run_guarded(QStringLiteral("no_dollar"), [&] {
        std::vector<QVector<QVariant>> kinds;
        for (const QString& t :
             masterdata::lists::coded_list_texts(*s.conn, masterdata::coded_list_kind::currencies, s.company))
            kinds.push_back({t.trimmed()});
        currencies->set_rows(db::row_set({QStringLiteral("explain")}, kinds));
    });
    currencies->set_columns({document_column(QStringLiteral("explain"), QStringLiteral("نوع ارز"), {}, 120)});
    currencies->set_value_column(QStringLiteral("explain"));
    lines->attach_drop_down(QStringLiteral("no_dollar"), currencies);
}

widgets::grid_drop_down* attach_expiry_list(QWidget* screen, widgets::data_grid* lines, session_state& s,
                                            documents::expiry_list_form form) {
    // The form is used twice: it drops the reserved stock column from the list and is passed to
    // the query when the list opens.
    const bool final_only = form == documents::expiry_list_form::final_only;
    auto* list = new widgets::grid_drop_down(screen);
    list->setObjectName(QStringLiteral("expire_List"));
    if (final_only)
        list->set_columns(
            {document_column(QStringLiteral("f_quantity"), QStringLiteral("موجودي قطعي"), QStringLiteral("###,##0.0#"), 90),
             document_column(QStringLiteral("expire_date"), QStringLiteral("تاريخ انقضا"), {}, 90)});
    else
        list->set_columns(
            {document_column(QStringLiteral("f_quantity"), QStringLiteral("موجودي قطعي"), QStringLiteral("###,##0.0#"), 90),
             document_column(QStringLiteral("quantity"), QStringLiteral("موجودي رزرو"), QStringLiteral("###,##0.0#"), 90),
             document_column(QStringLiteral("expire_date"), QStringLiteral("تاريخ اعتبار"), {}, 90)});
    list->set_value_column(QStringLiteral("expire_date"));
    lines->attach_drop_down(QStringLiteral("expire_date"), list);
    // The rows depend on the item of the current line, so they are read at each opening and not
    // when the list is made. Both grid and session must live as long as the list, since the
    // handler keeps a pointer to one and a reference to the other.
    QObject::connect(list, &widgets::grid_drop_down::opened, list, [list, lines, &s, final_only] {
        run_guarded(QStringLiteral("expire_List"), [&] {
            const int row = lines->current_row();
            // Without a current line there is no item to ask for, and the list keeps the rows of
            // its last opening.
            if (row < 0) return;
            db::row_set rows =
                item_expiry_list(*s.conn, s.company, lines->text(row, QStringLiteral("part")), final_only);
            // When the item has no expiry entries a single blank row stands in, so the opened list
            // has one entry, and choosing it gives an empty date. The row carries both stock
            // columns, which suits either form of the list.
            if (rows.empty())
                rows = db::row_set(
                    {QStringLiteral("expire_date"), QStringLiteral("quantity"), QStringLiteral("f_quantity")},
                    {{QString(), QString(), QString()}});
            list->set_rows(rows);
        });
    });
    return list;
}

widgets::lookup_combo* make_similar_items_list(QWidget* screen, widgets::data_grid* lines, session_state& s,
                                               bool with_prices) {
    auto* box = new widgets::lookup_combo(screen);
    box->setObjectName(QStringLiteral("part_list_similar"));
    box->setToolTip(QStringLiteral("ليست كالاهاي مشابه"));
    box->setMinimumWidth(200);
    std::vector<widgets::grid_column> columns;
    // The price columns come first when asked for. Names are plain ASCII, but the captions are
    // Persian text in narrow literals, hence fromUtf8 for them.
    if (with_prices)
        for (const auto& [column, caption] : {std::pair{"max_sale", "بالاترين فروش"}, std::pair{"last_sale", "آخرين فروش"},
                                              std::pair{"max_kharid", "بالاترين خريد"}, std::pair{"last_kharid", "آخرين خريد"}})
            columns.push_back(document_column(QString::fromLatin1(column), QString::fromUtf8(caption),
                                              QStringLiteral("###,###"), 90));
    // Elements of a braced list are const, so the loop takes each column by value and can then
    // move that copy into the vector.
    for (widgets::grid_column c :
         {document_column(QStringLiteral("f_quantity"), QStringLiteral("موجودي قطعي"), QStringLiteral("###,###.##"), 90),
          document_column(QStringLiteral("quantity"), QStringLiteral("موجودي رزرو"), QStringLiteral("###,###.##"), 90),
          document_column(QStringLiteral("name"), QStringLiteral("نام كالا"), {}, 200),
          document_column(QStringLiteral("number"), QStringLiteral("كد كالا"), {}, 90)})
        columns.push_back(std::move(c));
    box->set_columns(std::move(columns));
    box->set_display_column(QStringLiteral("name"));
    // Gives the box its columns with no rows until the first opening.
    box->set_rows(db::row_set({QStringLiteral("number"), QStringLiteral("name"), QStringLiteral("quantity"),
                               QStringLiteral("f_quantity")},
                              {}));
    QObject::connect(box, &widgets::lookup_combo::opened, box, [box, lines, &s] {
        const int row = lines->current_row();
        const QString part = row >= 0 ? lines->text(row, QStringLiteral("part")).trimmed() : QString();
        // On a line without an item the box is emptied, so it does not go on showing the items
        // similar to those of another line. If the query throws, set_rows is not reached and the
        // earlier rows remain.
        try {
            box->set_rows(part.isEmpty() ? db::row_set({QStringLiteral("number"), QStringLiteral("name"),
                                                        QStringLiteral("quantity"), QStringLiteral("f_quantity")},
                                                       {})
                                         : similar_items(*s.conn, s.company, part));
        } catch (const std::exception&) {
            // The list stays as it was when it cannot be read.
        }
    });
    return box;
}

widgets::lookup_combo* make_item_sellers_list(QWidget* screen, widgets::data_grid* lines, session_state& s) {
    auto* box = new widgets::lookup_combo(screen);
    box->setObjectName(QStringLiteral("part_list_person"));
    box->setMinimumWidth(200);
    box->set_columns({document_column(QStringLiteral("person"), QStringLiteral("كد شركت"), {}, 80),
                      document_column(QStringLiteral("person_name"), QStringLiteral("نام شركت"), {}, 180),
                      document_column(QStringLiteral("fee"), QStringLiteral("في "), QStringLiteral("###,###"), 90),
                      document_column(QStringLiteral("attach"), QStringLiteral("توضيحات"), {}, 160)});
    box->set_display_column(QStringLiteral("person"));
    const QStringList columns{QStringLiteral("person"), QStringLiteral("person_name"), QStringLiteral("fee"),
                              QStringLiteral("attach")};
    // `columns` is also copied into the handler below, so the box has the same columns when it is
    // emptied for a line without an item as it has now.
    box->set_rows(db::row_set(columns, {}));
    QObject::connect(box, &widgets::lookup_combo::opened, box, [box, lines, &s, columns] {
        const int row = lines->current_row();
        const QString part = row >= 0 ? lines->text(row, QStringLiteral("part")).trimmed() : QString();
        try {
            // Works like the similar items box: the sellers are read again at each opening for the
            // item on the current line, and a blank item gives an empty list without a query.
            box->set_rows(part.isEmpty() ? db::row_set(columns, {}) : item_sellers(*s.conn, s.company, part));
        } catch (const std::exception&) {
            // The list stays as it was when it cannot be read.
        }
    });
    return box;
}

// Chooses between two sources for the account box: the accounts found for `finding_kind`, or the
// general ledger list when that gives no rows. A missing settings table leads to the second source
// through the same test, because it yields an empty row set.
void bind_posting_accounts(widgets::lookup_combo* moein, lookup_lists& lookups, session_state& s, int finding_kind) {
    // A company database without the accounting settings table offers every account.
    db::row_set accounts = s.conn->table_exists(QStringLiteral("hasab_finding"))
                               ? sale_moein_list(*s.conn, s.company, finding_kind)
                               : db::row_set();
    // The accounts offered, or all ledger accounts when none is: the same columns either way, an
    // account that takes detail accounts shown "بله", any other "خير".
    lookup_view view;
    view.columns = {documents::document_column(QStringLiteral("number"), QStringLiteral("معين"), {}, 90),
                    documents::document_column(QStringLiteral("name"), QStringLiteral("نام حساب"), {}, 200),
                    documents::document_column(QStringLiteral("taf_ok"), QStringLiteral("تفصيلي پذير"), {}, 80)};
    view.yes_no = {QStringLiteral("taf_ok")};
    // bind_lookup applies the view itself. The other path below sets columns, display column and
    // value column by hand and passes the rows through view_rows, so that the yes/no wording is
    // the same.
    if (accounts.empty()) {
        bind_lookup(moein, lookups, s, QStringLiteral("list_hasab_moein"), view);
        return;
    }
    moein->set_columns(view.columns);
    moein->set_display_column(QStringLiteral("number"));
    moein->set_value_column(QStringLiteral("number"));
    // These rows come from the single read above; nothing in this function reads them again later.
    moein->set_rows(view_rows(accounts, view));
}

namespace {

// Lets code that knows only the documents interface reach the functions above. Each method passes
// its arguments straight on. The `sales::` in front of each call is needed: inside the class the
// plain name means the method itself, and the call would recurse.
class sale_line_lookups : public documents::line_lookups {
public:
    documents::line_lists attach_line_lists(QWidget* screen, widgets::data_grid* lines, lookup_lists& lookups,
                                            session_state& s, const QString& item_kind,
                                            const QStringList& hidden) override {
        return sales::attach_line_lists(screen, lines, lookups, s, item_kind, hidden);
    }
    void quiet_item_refusals(QWidget* screen, widgets::data_grid* lines, const documents::line_lists& lists,
                             bool zero_centre_is_none) override {
        sales::quiet_item_refusals(screen, lines, lists, zero_centre_is_none);
    }
    void narrowing_lasts_until_chosen(widgets::grid_drop_down* list) override {
        sales::narrowing_lasts_until_chosen(list);
    }
    void narrow_names_from_any_cell(QWidget* screen, widgets::data_grid* lines,
                                    const documents::line_lists& lists) override {
        sales::narrow_names_from_any_cell(screen, lines, lists);
    }
    documents::characteristic_lists attach_characteristic_lists(QWidget* screen, widgets::data_grid* lines,
                                                                session_state& s, bool checked, bool by_name,
                                                                bool dish_by_stamp) override {
        // The F9 option is not part of the interface, so the default in the function's declaration
        // decides it for callers that come this way.
        return sales::attach_characteristic_lists(screen, lines, s, checked, by_name, dish_by_stamp);
    }
    void attach_letter_and_currency_lists(QWidget* screen, widgets::data_grid* lines, session_state& s) override {
        sales::attach_letter_and_currency_lists(screen, lines, s);
    }
    widgets::grid_drop_down* attach_expiry_list(QWidget* screen, widgets::data_grid* lines, session_state& s,
                                                documents::expiry_list_form form) override {
        return sales::attach_expiry_list(screen, lines, s, form);
    }
    void bind_posting_accounts(widgets::lookup_combo* moein, lookup_lists& lookups, session_state& s,
                               int finding_kind) override {
        sales::bind_posting_accounts(moein, lookups, s, finding_kind);
    }
    widgets::lookup_combo* make_similar_items_list(QWidget* screen, widgets::data_grid* lines, session_state& s,
                                                   bool with_prices) override {
        return sales::make_similar_items_list(screen, lines, s, with_prices);
    }
    widgets::lookup_combo* make_item_sellers_list(QWidget* screen, widgets::data_grid* lines,
                                                  session_state& s) override {
        return sales::make_item_sellers_list(screen, lines, s);
    }
};

}  // namespace

void install_line_lookups() {
    // A static object lives until the program ends, so the pointer handed over stays valid for any
    // screen. It is built on the first call, and further calls install the same object again. The
    // call has to come before a screen asks the documents side for its line look-ups.
    static sale_line_lookups lookups;
    documents::set_line_lookups(&lookups);
}

}  // namespace sales
