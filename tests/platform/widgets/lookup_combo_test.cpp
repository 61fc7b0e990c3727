#include "platform/widgets/lookup_combo.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "typing.h"

using namespace widgets;

namespace {

db::row_set items() {
    std::vector<QVector<QVariant>> rows = {
        {QStringLiteral("1010"), QStringLiteral("پیچ سرتخت"), 1500},
        {QStringLiteral("1020"), QStringLiteral("مهره شش‌گوش"), 800},
        {QStringLiteral("2010"), QStringLiteral("پیچ گوشتی"), 45000},
        {QStringLiteral("3000"), QStringLiteral("واشر"), 100},
    };
    return db::row_set({QStringLiteral("number"), QStringLiteral("name"), QStringLiteral("price")}, std::move(rows));
}

grid_column shown(const QString& name, const QString& caption, int width) {
    grid_column c;
    c.name = name;
    c.caption = caption;
    c.width = width;
    return c;
}

}  // namespace

TEST(widgets_lookup_combo, typing_jumps_to_the_first_matching_row_and_keeps_the_text) {
    struct row {
        const char* typed;
        lookup_combo::search_mode mode;
        const char* search_column;
        int position;
    };
    const row cases[] = {
        {"10", lookup_combo::search_mode::begins_with, "number", 0},
        {"102", lookup_combo::search_mode::begins_with, "number", 1},
        {"2", lookup_combo::search_mode::begins_with, "number", 2},
        {"9", lookup_combo::search_mode::begins_with, "number", 0},  // none: back to the first row
        {"گوشتی", lookup_combo::search_mode::contains, "name", 2},
        {"مهره", lookup_combo::search_mode::begins_with, "name", 1},
        {"102", lookup_combo::search_mode::none, "number", -1},  // no type-ahead: the list stays
        {"9", lookup_combo::search_mode::none, "number", -1},
        // Only an equal entry: a text that begins or is held in an entry stays on the first row.
        {"2010", lookup_combo::search_mode::equal, "number", 2},
        {"201", lookup_combo::search_mode::equal, "number", 0},
        {"3000 ", lookup_combo::search_mode::equal, "number", 3},
        {"30", lookup_combo::search_mode::equal, "number", 0},
        // As equal; a text that is no number leaves the list where it stands.
        {"2010", lookup_combo::search_mode::equal_number, "number", 2},
        {"30", lookup_combo::search_mode::equal_number, "number", 0},
        {"x2", lookup_combo::search_mode::equal_number, "number", -1},
        // Read as numbers; a text that is no number, or no entry's number, takes the first row.
        {"02010", lookup_combo::search_mode::same_number, "number", 2},
        {"2010.0", lookup_combo::search_mode::same_number, "number", 2},
        {"201", lookup_combo::search_mode::same_number, "number", 0},
        {"x2", lookup_combo::search_mode::same_number, "number", 0},
    };
    for (const row& c : cases) {
        lookup_combo combo;
        combo.set_rows(items());
        combo.set_columns({shown(QStringLiteral("number"), QStringLiteral("كد"), 60),
                           shown(QStringLiteral("name"), QStringLiteral("نام"), 150)});
        combo.set_display_column(QString::fromUtf8(c.search_column));
        combo.set_value_column(QStringLiteral("number"));
        combo.set_search_mode(c.mode);
        type_text(&combo, QString::fromUtf8(c.typed));
        EXPECT_EQ(combo.currentText(), QString::fromUtf8(c.typed));
        EXPECT_EQ(combo.position(), c.position) << c.typed;
    }
}

// An entry equal to the typed text is taken before an earlier one that only begins with it,
// except where the first beginning row is asked for.
TEST(widgets_lookup_combo, an_equal_entry_comes_first_unless_the_first_beginning_row_is_asked_for) {
    const std::pair<lookup_combo::search_mode, int> cases[] = {{lookup_combo::search_mode::begins_with, 1},
                                                               {lookup_combo::search_mode::first_beginning, 0}};
    for (const auto& [mode, position] : cases) {
        lookup_combo combo;
        combo.set_rows(db::row_set({QStringLiteral("name")}, {{QStringLiteral("پيچ بزرگ")}, {QStringLiteral("پيچ")},
                                                              {QStringLiteral("مهره")}}));
        combo.set_display_column(QStringLiteral("name"));
        combo.set_search_mode(mode);
        type_text(&combo, QStringLiteral(" پيچ"));
        EXPECT_EQ(combo.position(), position);
        type_text(&combo, QStringLiteral("x"));
        EXPECT_EQ(combo.position(), 0) << "none begins with it: the first row";
    }
    // The first beginning row is found with the text as typed, letter case and all.
    const std::pair<lookup_combo::search_mode, int> literal[] = {{lookup_combo::search_mode::begins_with, 0},
                                                                 {lookup_combo::search_mode::first_beginning, 1}};
    for (const auto& [mode, position] : literal) {
        lookup_combo combo;
        combo.set_rows(db::row_set({QStringLiteral("number")},
                                   {{QStringLiteral("AB-1")}, {QStringLiteral("ab-2")}, {QStringLiteral("C-3")}}));
        combo.set_display_column(QStringLiteral("number"));
        combo.set_search_mode(mode);
        type_text(&combo, QStringLiteral("ab"));
        EXPECT_EQ(combo.position(), position);
    }
}

// Where the first holding row is asked for, an earlier row that holds the typed text comes
// before a later one equal to it; the plain holding search takes the equal one.
TEST(widgets_lookup_combo, the_first_row_holding_the_text_comes_before_an_equal_one_where_asked_for) {
    const std::pair<lookup_combo::search_mode, int> cases[] = {{lookup_combo::search_mode::contains, 1},
                                                               {lookup_combo::search_mode::first_containing, 0}};
    for (const auto& [mode, position] : cases) {
        lookup_combo combo;
        combo.set_rows(db::row_set({QStringLiteral("code")},
                                   {{QStringLiteral("0012")}, {QStringLiteral("001")}, {QStringLiteral("020")}}));
        combo.set_display_column(QStringLiteral("code"));
        combo.set_search_mode(mode);
        for (const auto& [typed, at] : {std::pair{" 001", position}, std::pair{"20", 2}, std::pair{"9", 0}}) {
            combo.lineEdit()->clear();
            type_text(&combo, QString::fromUtf8(typed));
            EXPECT_EQ(combo.position(), at) << typed;  // "9": none holds it, the first row
        }
    }
}

TEST(widgets_lookup_combo, narrow_mode_hides_rows_that_do_not_contain_the_text) {
    lookup_combo combo;
    combo.set_rows(items());
    combo.set_display_column(QStringLiteral("name"));
    combo.set_search_mode(lookup_combo::search_mode::narrow);
    type_text(&combo, QStringLiteral("پیچ"));
    auto* view = qobject_cast<QTableView*>(combo.view());
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->isRowHidden(0));
    EXPECT_TRUE(view->isRowHidden(1));
    EXPECT_FALSE(view->isRowHidden(2));
    EXPECT_TRUE(view->isRowHidden(3));
    EXPECT_EQ(combo.position(), 0);
}

TEST(widgets_lookup_combo, choosing_gives_the_value_column_and_the_events) {
    lookup_combo combo;
    combo.set_display_column(QStringLiteral("name"));  // named before the rows are bound
    combo.set_value_column(QStringLiteral("number"));
    combo.set_rows(items());
    EXPECT_TRUE(combo.currentText().isEmpty());  // nothing is chosen before the user chooses
    QStringList events;
    QObject::connect(&combo, &lookup_combo::opened, [&] { events << QStringLiteral("open"); });
    QObject::connect(&combo, &lookup_combo::closed, [&] { events << QStringLiteral("close"); });
    QObject::connect(&combo, &lookup_combo::chosen, [&](int p) { events << QStringLiteral("choose %1").arg(p); });
    QObject::connect(&combo, &lookup_combo::left, [&] { events << QStringLiteral("leave"); });
    combo.show();
    combo.showPopup();
    combo.setCurrentIndex(2);
    emit combo.activated(2);
    combo.hidePopup();
    EXPECT_TRUE(combo.leave());
    EXPECT_EQ(events, (QStringList{"open", "choose 2", "close", "leave"}));
    EXPECT_EQ(combo.currentText(), QStringLiteral("پیچ گوشتی"));
    EXPECT_EQ(combo.value().toString(), QStringLiteral("2010"));
    EXPECT_EQ(combo.value(QStringLiteral("price")).toInt(), 45000);
    EXPECT_TRUE(combo.select_value(QStringLiteral("3000")));
    EXPECT_EQ(combo.currentText(), QStringLiteral("واشر"));
}

// A locked look-up stands as a locked text box: its chosen text stays, whatever is typed, pressed
// or turned over it; no list opens and leaving it runs no leave check. Unlocked, it works again.
TEST(widgets_lookup_combo, a_locked_box_shows_its_choice_and_takes_nothing) {
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    auto* combo = new lookup_combo(&page);
    auto* next = new QLineEdit(&page);
    layout->addWidget(combo);
    layout->addWidget(next);
    combo->set_display_column(QStringLiteral("name"));
    combo->set_rows(items());
    combo->setCurrentIndex(1);
    int opened = 0, checked = 0;
    QObject::connect(combo, &lookup_combo::opened, [&] { ++opened; });
    combo->set_leave_check([&] {
        ++checked;
        return true;
    });
    combo->set_locked(true);
    page.show();
    combo->setFocus();
    const QString chosen = QStringLiteral("مهره شش‌گوش");
    type_text(combo, QStringLiteral("واشر"));
    for (int key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_PageDown, Qt::Key_F4}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(combo, &press);
    }
    QKeyEvent alt_down(QEvent::KeyPress, Qt::Key_Down, Qt::AltModifier);
    QCoreApplication::sendEvent(combo, &alt_down);
    combo->showPopup();
    EXPECT_EQ(combo->currentText(), chosen);
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(combo->isEnabled());
    EXPECT_TRUE(combo->lineEdit()->isReadOnly());
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(combo, &out);
    EXPECT_EQ(checked, 0);

    combo->set_locked(false);
    EXPECT_FALSE(combo->lineEdit()->isReadOnly());
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(combo, &down);
    EXPECT_EQ(combo->currentIndex(), 2);
    QCoreApplication::sendEvent(combo, &out);
    EXPECT_EQ(checked, 1);
}

// Opening a list of no rows opens nothing, and the box's leave is still checked: a name typed
// after a click on the arrow of an empty list is refused on Tab.
TEST(widgets_lookup_combo, an_empty_list_opened_keeps_the_leave_checked) {
    QWidget page;
    auto* combo = new lookup_combo(&page);
    combo->set_rows(db::row_set());
    int checked = 0;
    combo->set_leave_check([&] {
        ++checked;
        return false;
    });
    page.show();
    combo->setFocus();
    combo->showPopup();
    type_text(combo, QStringLiteral("ناشناس"));
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(combo, &out);
    EXPECT_EQ(checked, 1);
    EXPECT_EQ(combo->currentText(), QStringLiteral("ناشناس"));
}

TEST(widgets_grid_drop_down, a_choice_puts_the_value_column_into_the_cell) {
    data_grid g;
    grid_column part = shown(QStringLiteral("part"), QStringLiteral("كد كالا"), 80);
    grid_column name = shown(QStringLiteral("part_name"), QStringLiteral("نام كالا"), 160);
    g.set_columns({part, name});
    g.add_row({});
    grid_drop_down list;
    list.set_rows(items());
    list.set_columns({shown(QStringLiteral("number"), QStringLiteral("كد كالا"), 60),
                      shown(QStringLiteral("name"), QStringLiteral("نام كالا"), 150)});
    list.set_value_column(QStringLiteral("number"));
    g.attach_drop_down(QStringLiteral("part"), &list);
    // What the screen does on a choice: fill the name from the chosen row.
    QObject::connect(&list, &grid_drop_down::chosen, [&](int) {
        g.set_text(g.current_row(), QStringLiteral("part_name"), list.value(QStringLiteral("name")).toString());
    });
    list.set_validate([&](const QString& text) {
        return text.trimmed().isEmpty() || list.find_equal(QStringLiteral("number"), text);
    });
    QStringList updated;
    QObject::connect(&g, &data_grid::after_column_update, [&](int, const QString& c) { updated << c; });

    g.show();
    const QModelIndex cell = g.grid_model().index(0, 0);
    g.setCurrentIndex(cell);
    g.edit(cell);
    auto* combo = g.findChild<lookup_combo*>();
    ASSERT_NE(combo, nullptr);
    type_text(combo, QStringLiteral("102"));
    EXPECT_EQ(combo->position(), 1);
    combo->setCurrentIndex(1);
    emit combo->activated(1);
    EXPECT_EQ(g.text(0, QStringLiteral("part")), QStringLiteral("1020"));
    EXPECT_EQ(g.text(0, QStringLiteral("part_name")), QStringLiteral("مهره شش‌گوش"));
    EXPECT_EQ(updated, QStringList{QStringLiteral("part")});

    // A typed code that is not in the list is refused: the cell keeps its value.
    combo->lineEdit()->setText(QStringLiteral("9999"));
    g.itemDelegate()->setModelData(combo, &g.grid_model(), cell);
    EXPECT_EQ(g.text(0, QStringLiteral("part")), QStringLiteral("1020"));

    // A check that accepts may put the entry's own text into the cell in place of the typed one.
    list.set_validate([&](const QString& text) {
        if (!list.find_equal(QStringLiteral("number"), text)) return false;
        list.accept_as(list.value(QStringLiteral("number")).toString());
        return true;
    });
    combo->lineEdit()->setText(QStringLiteral(" 1010 "));
    g.itemDelegate()->setModelData(combo, &g.grid_model(), cell);
    EXPECT_EQ(g.text(0, QStringLiteral("part")), QStringLiteral("1010"));
}

// A typed text that is an entry is that entry, in the look-up combo and in a plain editable
// combo, even when a longer entry beginning with it comes first.
TEST(widgets_lookup_combo, a_typed_entry_is_that_entry_not_the_first_that_begins_with_it) {
    lookup_combo box;
    box.set_rows(db::row_set({QStringLiteral("unit")}, {{QStringLiteral("متر مربع")}, {QStringLiteral("متر")},
                                                        {QStringLiteral("مترمکعب")}}));
    box.set_display_column(QStringLiteral("unit"));
    EXPECT_EQ(box.search(QStringLiteral("متر")), 1);
    EXPECT_EQ(box.value().toString(), QStringLiteral("متر"));
    EXPECT_EQ(box.search(QStringLiteral("مترم")), 2);  // no entry is the text: the first that begins with it

    QWidget window;
    auto* plain = new QComboBox(&window);
    plain->setEditable(true);
    plain->setInsertPolicy(QComboBox::NoInsert);
    plain->addItems({QStringLiteral("متر مربع"), QStringLiteral("متر"), QStringLiteral("عدد")});
    plain->setCurrentIndex(-1);
    exact_typing(plain);
    auto* other = new QLineEdit(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(plain);
    layout->addWidget(other);
    window.show();
    plain->setFocus();
    QApplication::processEvents();
    type_text(plain->lineEdit(), QStringLiteral("متر"));
    QApplication::processEvents();
    EXPECT_EQ(plain->currentText(), QStringLiteral("متر"));
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);  // Tab to the next box
    QApplication::sendEvent(plain->lineEdit(), &out);
    EXPECT_EQ(plain->currentText(), QStringLiteral("متر"));
    EXPECT_EQ(plain->currentIndex(), 1);
}

namespace {
QStringList* warnings_seen = nullptr;
void keep_warning(QtMsgType, const QMessageLogContext&, const QString& text) {
    if (warnings_seen) *warnings_seen << text;
}
}  // namespace

// Moving through the cells of a grid with drop-downs and number cells, by Tab, Enter and a
// choice from the list, hands every editor only to its own grid.
TEST(widgets_grid_drop_down, moving_between_cells_hands_each_editor_to_its_own_grid) {
    data_grid g;
    g.set_columns({shown(QStringLiteral("part"), QStringLiteral("كد كالا"), 80),
                   shown(QStringLiteral("part_name"), QStringLiteral("نام كالا"), 160),
                   shown(QStringLiteral("quantity"), QStringLiteral("تعداد"), 60)});
    g.set_column_format(QStringLiteral("quantity"), QStringLiteral("###,###"));
    g.set_allow_add_new(true);
    g.add_row({});
    grid_drop_down list;
    list.set_rows(items());
    list.set_value_column(QStringLiteral("number"));
    g.attach_drop_down(QStringLiteral("part"), &list);
    g.attach_drop_down(QStringLiteral("part_name"), &list);
    QStringList warnings;
    warnings_seen = &warnings;
    const QtMessageHandler before = qInstallMessageHandler(keep_warning);
    g.show();
    auto key = [&](int k) {
        QWidget* target = g.indexWidget(g.currentIndex());
        if (auto* combo = qobject_cast<QComboBox*>(target)) target = combo->lineEdit();
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(target ? target : static_cast<QWidget*>(&g), &press);
        QApplication::processEvents();
    };
    g.setCurrentIndex(g.grid_model().index(0, 0));
    for (int round = 0; round < 3; ++round) {
        g.edit(g.currentIndex());
        if (QWidget* e = g.indexWidget(g.currentIndex())) {
            QWidget* target = qobject_cast<QComboBox*>(e) ? qobject_cast<QComboBox*>(e)->lineEdit() : e;
            type_text(target, QStringLiteral("10"));
            if (auto* combo = qobject_cast<lookup_combo*>(e)) {
                combo->setCurrentIndex(0);
                emit combo->activated(0);
            }
        }
        key(round == 1 ? Qt::Key_Return : Qt::Key_Tab);
        key(Qt::Key_Tab);
        key(Qt::Key_Return);
    }
    qInstallMessageHandler(before);
    warnings_seen = nullptr;
    for (const QString& w : warnings) EXPECT_FALSE(w.contains(QStringLiteral("does not belong to this view"))) << qPrintable(w);
}

// A list column described without a caption shows no header text, never the field's name.
TEST(widgets_lookup_combo, a_column_without_caption_shows_no_field_name) {
    lookup_combo box;
    box.set_rows(db::row_set({QStringLiteral("name"), QStringLiteral("serial")}, {{QStringLiteral("وصول"), 1}}));
    box.set_columns({shown(QStringLiteral("name"), QString(), 200)});
    EXPECT_EQ(box.list().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QString());
    EXPECT_EQ(box.list().headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("serial"));
}

// A list whose rows are read when it drops down: an entry typed without opening it is checked
// against the rows it would show, and taken as one picked from it.
TEST(widgets_grid_drop_down, a_typed_entry_is_checked_against_the_rows_the_list_would_show) {
    data_grid g;
    g.set_columns({shown(QStringLiteral("check"), QStringLiteral("شماره چک"), 100)});
    g.add_row({});
    grid_drop_down list;
    list.set_value_column(QStringLiteral("number"));
    int reads = 0;
    QObject::connect(&list, &grid_drop_down::opened, [&] {
        ++reads;
        list.set_rows(db::row_set({QStringLiteral("number")}, {{QStringLiteral("123456")}, {QStringLiteral("778899")}}));
        list.reset();
    });
    list.set_validate([&](const QString& text) {
        return text.trimmed().isEmpty() || list.find_equal(QStringLiteral("number"), text);
    });
    g.attach_drop_down(QStringLiteral("check"), &list);
    g.show();
    const struct {
        QString typed;
        QString stored;
    } cases[] = {{QStringLiteral("123456"), QStringLiteral("123456")},
                 {QStringLiteral("778899"), QStringLiteral("778899")},
                 {QStringLiteral("999"), QStringLiteral("778899")}};  // not in the list: refused, the cell keeps its value
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const QModelIndex cell = g.grid_model().index(0, 0);
        g.setCurrentIndex(cell);
        g.edit(cell);
        auto* combo = g.findChild<lookup_combo*>();
        ASSERT_NE(combo, nullptr);
        combo->lineEdit()->setText(c.typed);
        g.itemDelegate()->setModelData(combo, &g.grid_model(), cell);
        EXPECT_EQ(g.text(0, QStringLiteral("check")), c.stored);
        QCoreApplication::processEvents();
    }
    EXPECT_GE(reads, 3);
}

// One click on a cell with a drop-down opens its list box; a click on the box's arrow opens the
// list as well.
TEST(widgets_grid_drop_down, one_click_opens_the_cells_list) {
    data_grid g;
    g.set_columns({shown(QStringLiteral("part"), QStringLiteral("كد كالا"), 120),
                   shown(QStringLiteral("remark"), QStringLiteral("شرح"), 120)});
    g.add_row({});
    grid_drop_down list;
    list.set_rows(items());
    list.set_value_column(QStringLiteral("number"));
    g.attach_drop_down(QStringLiteral("part"), &list);
    g.resize(400, 200);
    g.show();
    QCoreApplication::processEvents();
    const struct {
        int column;
        bool arrow;
        bool editor;
        bool popup;
    } cases[] = {{1, false, false, false}, {0, false, true, false}, {0, true, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column * 10 + c.arrow);
        g.setCurrentIndex(g.grid_model().index(0, 1));
        g.closePersistentEditor(g.grid_model().index(0, 0));
        QCoreApplication::processEvents();
        const QRect r = g.visualRect(g.grid_model().index(0, c.column));
        // The arrow stands at the box's trailing side: the left in a right-to-left grid.
        const bool rtl = g.layoutDirection() == Qt::RightToLeft;
        const QPoint at = c.arrow ? QPoint(rtl ? r.left() + 4 : r.right() - 4, r.center().y()) : r.center();
        QMouseEvent press(QEvent::MouseButtonPress, at, g.viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, g.viewport()->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(g.viewport(), &press);
        QCoreApplication::sendEvent(g.viewport(), &release);
        QCoreApplication::processEvents();
        auto* combo = qobject_cast<lookup_combo*>(g.indexWidget(g.grid_model().index(0, 0)));
        EXPECT_EQ(combo != nullptr, c.editor);
        if (combo) {
            EXPECT_EQ(combo->view()->isVisible(), c.popup);
            combo->hidePopup();
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(combo, &esc);
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

// In a right-to-left program the drop-down reads right to left like its screen: the first
// described column (the name the box shows) stands rightmost and the next one to its left,
// whether the columns are described before the rows come or after, whatever order the rows hold
// their columns in, and after the screen's zoom has scaled the columns.
TEST(widgets_lookup_combo, the_first_described_column_stands_rightmost_in_a_right_to_left_program) {
    const Qt::LayoutDirection was = QApplication::layoutDirection();
    QApplication::setLayoutDirection(Qt::RightToLeft);
    for (const bool columns_first : {true, false}) {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* c = new lookup_combo(&window);
        layout->addWidget(c);
        const std::vector<grid_column> described = {shown(QStringLiteral("name"), QStringLiteral("نام"), 200),
                                                    shown(QStringLiteral("number"), QStringLiteral("كد"), 70)};
        if (columns_first) c->set_columns(described);
        c->set_rows(items());  // number, name, price
        if (!columns_first) c->set_columns(described);
        c->set_display_column(QStringLiteral("name"));
        c->set_value_column(QStringLiteral("number"));
        c->scale_columns(1.25);
        window.show();
        c->showPopup();
        QApplication::processEvents();
        QAbstractItemView* view = c->view();
        ASSERT_TRUE(view->isVisible());
        EXPECT_EQ(view->window()->layoutDirection(), Qt::RightToLeft);
        const auto right_edge = [view](int column) {
            const QRect r = view->visualRect(view->model()->index(0, column));
            return view->viewport()->mapToGlobal(r.topRight()).x();
        };
        EXPECT_GT(right_edge(1), right_edge(0)) << "the name stands right of the code, columns first: " << columns_first;
        EXPECT_EQ(c->list().columns().front().name, QStringLiteral("name"));
        EXPECT_EQ(c->list().columns().front().width, 250);
        c->hidePopup();
    }
    QApplication::setLayoutDirection(was);
}
