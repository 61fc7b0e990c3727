#include "platform/widgets/data_grid.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QThread>
#include <QTimer>
#include <QCoreApplication>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <tuple>
#include <vector>

#include "platform/db/connection.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/check_box_cells.h"
#include "platform/widgets/grid_layout_file.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/text_format.h"
#include "platform/widgets/widget_messages.h"
#include "test_db.h"
#include "typing.h"

using namespace widgets;

namespace {

grid_column col(const QString& name, const QString& caption, int width, const QString& format = {}) {
    grid_column c;
    c.name = name;
    c.caption = caption;
    c.width = width;
    c.format = format;
    return c;
}

// The lines grid of a sales document, in its designed order.
void design(data_grid& g) {
    g.set_columns({col(QStringLiteral("part"), QStringLiteral("كد كالا"), 80),
                   col(QStringLiteral("part_name"), QStringLiteral("نام كالا"), 200),
                   col(QStringLiteral("quantity"), QStringLiteral("مقدار"), 70, QStringLiteral("###,###.##")),
                   col(QStringLiteral("fee"), QStringLiteral("في"), 90, QStringLiteral("###,###")),
                   col(QStringLiteral("amount"), QStringLiteral("مبلغ"), 110, QStringLiteral("###,###"))});
}

}  // namespace

TEST(widgets_data_grid_layout, saved_layout_restores_order_widths_visibility_and_captions) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sale_sanad.grd"));
    {
        data_grid g;
        design(g);
        g.move_column(QStringLiteral("amount"), 0);
        g.set_column_width(QStringLiteral("part_name"), 321);
        g.set_column_visible(QStringLiteral("fee"), false);
        g.set_caption(QStringLiteral("quantity"), QStringLiteral("تعداد"));
        g.set_column_alignment(QStringLiteral("part"), cell_alignment::centre);
        g.set_layout_marker(true);
        ASSERT_TRUE(g.save_layout(path).ok);
    }
    data_grid g;
    design(g);
    g.add_row({QStringLiteral("A1"), QStringLiteral("پیچ"), QStringLiteral("2"), QStringLiteral("1500"),
               QStringLiteral("3000")});
    const layout_result r = g.load_layout(path);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(g.visual_order(), (QStringList{"amount", "part", "part_name", "quantity", "fee"}));
    EXPECT_EQ(g.column(QStringLiteral("part_name")).width, 321);
    EXPECT_FALSE(g.column(QStringLiteral("fee")).visible);
    EXPECT_TRUE(g.column(QStringLiteral("amount")).visible);
    EXPECT_EQ(g.column(QStringLiteral("quantity")).caption, QStringLiteral("تعداد"));
    EXPECT_EQ(g.column(QStringLiteral("part")).alignment, cell_alignment::centre);
    EXPECT_TRUE(g.layout_marker());
    g.set_column_visible(QStringLiteral("fee"), true);  // a column shown again has its width back
    EXPECT_EQ(g.horizontalHeader()->sectionSize(g.column_index(QStringLiteral("fee"))), 90);
    // The designed order still addresses rows: reordering columns moves no data.
    EXPECT_EQ(g.text(0, QStringLiteral("amount")), QStringLiteral("3000"));
}

// Two-line rows: the amount is drawn under the quantity; it is no column of its own on the
// screen, even after a saved layout that showed it, but keeps its values; the header carries both
// captions and the rows are two lines high.
TEST(widgets_data_grid_layout, a_stacked_column_stays_under_its_partner) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("turn.grd"));
    {
        data_grid g;
        design(g);
        ASSERT_TRUE(g.save_layout(path).ok);  // every column shown
    }
    data_grid g;
    design(g);
    const int one_line = g.verticalHeader()->defaultSectionSize();
    g.stack_under(QStringLiteral("amount"), QStringLiteral("quantity"));
    g.add_row({QStringLiteral("A1"), QStringLiteral("پیچ"), QStringLiteral("2"), QStringLiteral("1500"),
               QStringLiteral("3000")});
    ASSERT_TRUE(g.load_layout(path).ok);
    EXPECT_TRUE(g.isColumnHidden(g.column_index(QStringLiteral("amount"))));
    EXPECT_FALSE(g.isColumnHidden(g.column_index(QStringLiteral("quantity"))));
    EXPECT_EQ(g.stacked_over(QStringLiteral("amount")), QStringLiteral("quantity"));
    EXPECT_TRUE(g.stacked_over(QStringLiteral("quantity")).isEmpty());
    EXPECT_EQ(g.model()->headerData(g.column_index(QStringLiteral("quantity")), Qt::Horizontal).toString(),
              QStringLiteral("مقدار\nمبلغ"));
    EXPECT_GT(g.verticalHeader()->defaultSectionSize(), one_line);
    EXPECT_EQ(g.text(0, QStringLiteral("amount")), QStringLiteral("3000"));
    // The second line is as wide as the first, when the screen sets the width and when the user
    // drags it.
    g.set_column_width(QStringLiteral("quantity"), 190);
    EXPECT_EQ(g.column(QStringLiteral("amount")).width, 190);
    g.horizontalHeader()->resizeSection(g.column_index(QStringLiteral("quantity")), 230);
    EXPECT_EQ(g.column(QStringLiteral("amount")).width, 230);
    // Drawing a stacked cell draws both values (no crash on an offscreen paint).
    g.resize(600, 200);
    EXPECT_FALSE(g.grab().isNull());
}

// Group captions stand in a band above the column captions; the header grows by the band and
// keeps taking clicks; a column in no group stands alone; an empty list takes the band away.
TEST(widgets_data_grid_layout, column_groups_stand_over_their_columns) {
    data_grid g;
    design(g);
    g.resize(600, 200);
    g.show();
    QCoreApplication::processEvents();
    const int plain = g.horizontalHeader()->sizeHint().height();
    EXPECT_TRUE(g.horizontalHeader()->sectionsClickable());
    g.set_column_groups({{QStringLiteral("كالا"), QStringLiteral("part"), QStringLiteral("part_name")},
                         {QStringLiteral("ارزش"), QStringLiteral("fee"), QStringLiteral("amount")}});
    EXPECT_GT(g.horizontalHeader()->sizeHint().height(), plain);
    EXPECT_EQ(g.column_group_of(QStringLiteral("part_name")), QStringLiteral("كالا"));
    EXPECT_EQ(g.column_group_of(QStringLiteral("amount")), QStringLiteral("ارزش"));
    EXPECT_TRUE(g.column_group_of(QStringLiteral("quantity")).isEmpty());
    QString clicked;
    QObject::connect(&g, &data_grid::header_clicked, [&](const QString& c) { clicked = c; });
    emit g.horizontalHeader()->sectionClicked(g.column_index(QStringLiteral("fee")));
    EXPECT_EQ(clicked, QStringLiteral("fee"));
    // Moved and resized columns draw their group again (no crash on an offscreen paint).
    g.move_column(QStringLiteral("amount"), 0);
    g.set_column_width(QStringLiteral("part"), 150);
    EXPECT_FALSE(g.grab().isNull());
    g.set_column_groups({});
    EXPECT_EQ(g.horizontalHeader()->sizeHint().height(), plain);
}

TEST(widgets_data_grid_layout, tolerates_missing_and_unknown_columns) {
    grid_layout l;
    l.columns = {{QStringLiteral("gone"), QStringLiteral("x"), 50, true, cell_alignment::leading},
                 {QStringLiteral("AMOUNT"), QStringLiteral("مبلغ"), 150, true, cell_alignment::trailing},
                 {QStringLiteral("part"), QStringLiteral("كد"), 60, false, cell_alignment::leading}};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("g.grd"));
    ASSERT_TRUE(grid_layout_file::write(path, l).ok);
    data_grid g;
    design(g);
    ASSERT_TRUE(g.load_layout(path).ok);
    // Named columns come first; the others keep their settings and their order behind them.
    EXPECT_EQ(g.visual_order(), (QStringList{"amount", "part", "part_name", "quantity", "fee"}));
    EXPECT_EQ(g.column(QStringLiteral("amount")).width, 150);
    EXPECT_FALSE(g.column(QStringLiteral("part")).visible);
    EXPECT_EQ(g.column(QStringLiteral("part_name")).width, 200);
}

// A column may bear a name of its own over another field of the rows: `person` shows the
// person's name, `person_code` the person's code. A layout file of the grid's own names loads by
// them; a file written while the columns were named by their fields (`person_name`, `person`)
// still gives each column its own settings, although one of its old names is now another
// column's name.
TEST(widgets_data_grid_layout, a_column_named_apart_from_its_field_shows_it_and_reads_old_files) {
    auto grid = [](data_grid& g) {
        g.set_columns({col(QStringLiteral("person"), QStringLiteral("نام"), 150).with_field(QStringLiteral("person_name")),
                       col(QStringLiteral("person_code"), QStringLiteral("كد"), 70).with_field(QStringLiteral("person")),
                       col(QStringLiteral("radif"), QStringLiteral("رديف"), 40)});
    };
    data_grid g;
    grid(g);
    g.bind(db::row_set({QStringLiteral("person"), QStringLiteral("person_name"), QStringLiteral("radif")},
                       {{QStringLiteral("17"), QStringLiteral("احمدي"), 1}}));
    EXPECT_EQ(g.text(0, QStringLiteral("person")), QStringLiteral("احمدي"));
    EXPECT_EQ(g.text(0, QStringLiteral("person_code")), QStringLiteral("17"));

    struct file_case {
        const char* what;
        std::vector<grid_layout::column> columns;
    };
    const file_case cases[] = {
        {"by the names",
         {{QStringLiteral("radif"), QStringLiteral("r"), 41, true, cell_alignment::centre},
          {QStringLiteral("person_code"), QStringLiteral("code"), 71, true, cell_alignment::centre},
          {QStringLiteral("person"), QStringLiteral("name"), 151, true, cell_alignment::leading}}},
        {"by the fields",
         {{QStringLiteral("radif"), QStringLiteral("r"), 41, true, cell_alignment::centre},
          {QStringLiteral("person"), QStringLiteral("code"), 71, true, cell_alignment::centre},
          {QStringLiteral("person_name"), QStringLiteral("name"), 151, true, cell_alignment::leading}}},
    };
    QTemporaryDir dir;
    for (const file_case& c : cases) {
        SCOPED_TRACE(c.what);
        grid_layout l;
        l.columns = c.columns;
        const QString path = dir.filePath(QStringLiteral("g.grd"));
        ASSERT_TRUE(grid_layout_file::write(path, l).ok);
        data_grid loaded;
        grid(loaded);
        ASSERT_TRUE(loaded.load_layout(path).ok);
        EXPECT_EQ(loaded.visual_order(), (QStringList{"radif", "person_code", "person"}));
        EXPECT_EQ(loaded.column(QStringLiteral("person")).caption, QStringLiteral("name"));
        EXPECT_EQ(loaded.column(QStringLiteral("person")).width, 151);
        EXPECT_EQ(loaded.column(QStringLiteral("person_code")).caption, QStringLiteral("code"));
        EXPECT_EQ(loaded.column(QStringLiteral("person_code")).width, 71);
    }
}

TEST(widgets_data_grid_layout, corrupt_file_is_rejected_and_grid_left_untouched) {
    const QByteArray cases[] = {
        "not a layout at all",
        R"({"format":"zavlin-grid-layout","version":1,"columns":[{"name":"part","caption":"c","width":"wide","visible":true,"alignment":"leading"}]})",
        R"({"format":"zavlin-grid-layout","version":1,"columns":[{"name":"part","caption":"c","width":10,"visible":true,"alignment":"leading"},{"name":"PART","caption":"c","width":10,"visible":true,"alignment":"leading"}]})",
        R"({"format":"other","version":1,"columns":[]})",
        R"({"format":"zavlin-grid-layout","version":1,"columns":[{"name":"amount","caption":"c","width":10,"visible":false,"alignment":"leading"},{"caption":"no name","width":10,"visible":true,"alignment":"leading"}]})",
    };
    QTemporaryDir dir;
    for (const QByteArray& bytes : cases) {
        const QString path = dir.filePath(QStringLiteral("bad.grd"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        data_grid g;
        design(g);
        const grid_layout before = g.layout();
        const layout_result r = g.load_layout(path);
        EXPECT_FALSE(r.ok) << bytes.constData();
        EXPECT_TRUE(r.message.contains(QStringLiteral("الگوی جدول"))) << r.message.toStdString();
        EXPECT_EQ(grid_layout_file::to_bytes(g.layout()), grid_layout_file::to_bytes(before)) << bytes.constData();
        ASSERT_TRUE(QFile::exists(path));  // the file is left for the user to look at
    }
    data_grid g;
    design(g);
    EXPECT_FALSE(g.load_layout(dir.filePath(QStringLiteral("missing.grd"))).ok);
}

TEST(widgets_data_grid_layout, files_are_found_without_regard_to_case) {
    QTemporaryDir dir;
    ASSERT_TRUE(grid_layout_file::write(dir.filePath(QStringLiteral("file_real1.grd")), grid_layout{}).ok);
    EXPECT_EQ(grid_layout_file::find(dir.path(), QStringLiteral("FILE_real1.grd")),
              dir.filePath(QStringLiteral("file_real1.grd")));
    EXPECT_EQ(grid_layout_file::find(dir.path(), QStringLiteral("new.grd")), dir.filePath(QStringLiteral("new.grd")));
}

TEST(widgets_data_grid_rows, rows_by_name_sums_formats_and_redraw) {
    data_grid g;
    design(g);
    g.set_redraw(false);
    g.add_item(QStringLiteral("A1\tپیچ\t2\t1500\t3000"));
    g.add_item(QStringLiteral("B2\tمهره\t1.5\t\t1,250,000"));
    g.add_row({QStringLiteral("C3")});
    EXPECT_EQ(g.row_count(), 3);  // rows added with redraw off are there at once
    g.set_redraw(true);
    g.insert_row(1);
    EXPECT_EQ(g.text(2, QStringLiteral("part")), QStringLiteral("B2"));
    EXPECT_TRUE(g.text(1, QStringLiteral("part")).isEmpty());
    g.remove_row(1);
    EXPECT_EQ(g.column_sum(QStringLiteral("amount")).decimal_text(), QStringLiteral("1253000"));
    EXPECT_EQ(g.column_sum(QStringLiteral("quantity")).decimal_text(), QStringLiteral("3.5"));
    // Cells keep their text; the column's pattern only shapes what is shown.
    const QModelIndex amount = g.grid_model().index(1, g.column_index(QStringLiteral("amount")));
    EXPECT_EQ(amount.data(Qt::DisplayRole).toString(), QStringLiteral("1,250,000"));
    EXPECT_EQ(g.grid_model().index(0, g.column_index(QStringLiteral("fee"))).data().toString(),
              QStringLiteral("1,500"));
    EXPECT_TRUE(g.grid_model().index(2, g.column_index(QStringLiteral("amount"))).data().toString().isEmpty());
}

TEST(widgets_data_grid_rows, column_sums_are_exact) {
    // Sums that binary floating point gets wrong: ten quantities of 0.1 make 1, and amounts
    // beyond 2^53 rials keep their last rial.
    data_grid g;
    design(g);
    for (int i = 0; i < 10; ++i) g.add_item(QStringLiteral("A\t\t0.1\t\t900719925474099"));
    g.add_item(QStringLiteral("B\t\t\t\t۳"));  // Persian digits count
    EXPECT_EQ(g.column_sum(QStringLiteral("quantity")).decimal_text(), QStringLiteral("1"));
    EXPECT_EQ(g.column_sum(QStringLiteral("amount")).decimal_text(), QStringLiteral("9007199254740993"));
}

TEST(widgets_data_grid_rows, user_edit_raises_after_column_update_and_locked_columns_refuse) {
    data_grid g;
    design(g);
    g.add_row({QStringLiteral("A1"), {}, QStringLiteral("2"), QStringLiteral("10"), QStringLiteral("20")});
    g.set_column_locked(QStringLiteral("amount"), true);
    QStringList updates;
    QObject::connect(&g, &data_grid::after_column_update, [&](int row, const QString& column) {
        updates << QStringLiteral("%1:%2").arg(row).arg(column);
        g.set_text(row, QStringLiteral("amount"),
                   QString::number(g.number(row, QStringLiteral("quantity")) * g.number(row, QStringLiteral("fee"))));
    });
    data_grid_model& m = g.grid_model();
    EXPECT_TRUE(m.setData(m.index(0, g.column_index(QStringLiteral("fee"))), QStringLiteral("7"), Qt::EditRole));
    EXPECT_FALSE(m.flags(m.index(0, g.column_index(QStringLiteral("amount")))) & Qt::ItemIsEditable);
    EXPECT_EQ(updates, QStringList{QStringLiteral("0:fee")});
    EXPECT_EQ(g.text(0, QStringLiteral("amount")), QStringLiteral("14"));
}

namespace {

void press(QWidget* target, QPoint at) {
    const QPointF p(at), g(target->mapToGlobal(at));
    QMouseEvent down(QEvent::MouseButtonPress, p, g, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, p, g, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &up);
}

}  // namespace

// A row delete takes the rows chosen whole (by their row header); the current cell, however it
// was reached, chooses no row, and the grid lets several rows be chosen at once.
TEST(widgets_data_grid_rows, rows_are_chosen_whole_and_never_by_the_current_cell) {
    data_grid g;
    design(g);
    for (int r = 0; r < 5; ++r) g.add_row({QString::number(r), {}, QStringLiteral("1"), {}, {}});
    g.resize(700, 300);
    g.show();
    QCoreApplication::processEvents();
    auto cell_point = [&](int row, int column) { return g.visualRect(g.model()->index(row, column)).center(); };

    press(g.viewport(), cell_point(2, 1));
    EXPECT_EQ(g.current_row(), 2);
    EXPECT_TRUE(g.chosen_rows().isEmpty()) << "a clicked cell is no chosen row";
    g.set_current(3, QStringLiteral("part"));
    EXPECT_TRUE(g.chosen_rows().isEmpty()) << "nor is a cell made current";

    // The row header's presses (the grid stands right to left, as the program does).
    g.setLayoutDirection(Qt::RightToLeft);
    QHeaderView* header = g.verticalHeader();
    const auto header_point = [&](int row) {
        return QPoint(header->width() / 2, header->sectionViewportPosition(row) + header->sectionSize(row) / 2);
    };
    press(header->viewport(), header_point(1));
    EXPECT_EQ(g.chosen_rows(), (QList<int>{1}));
    EXPECT_EQ(g.current_row(), 1);
    press(header->viewport(), header_point(3));
    EXPECT_EQ(g.chosen_rows(), (QList<int>{3})) << "a plain click chooses its row alone";
    // Several rows chosen at once (Ctrl or Shift with the header) all count.
    g.selectionModel()->select(g.model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(g.chosen_rows(), (QList<int>{1, 3}));

    press(g.viewport(), cell_point(0, 2));
    EXPECT_TRUE(g.chosen_rows().isEmpty()) << "a click in a cell drops the rows chosen";
    g.set_row_selection(false);
    press(header->viewport(), header_point(2));
    EXPECT_TRUE(g.chosen_rows().isEmpty()) << "a grid of single cells chooses no row";
}

// A click on a column's header chooses that column alone: it selects no cell (no row reads as
// chosen, even with every column chosen), leaves the current cell where the user stood, and the
// column's cells are shaded.
TEST(widgets_data_grid_rows, a_header_click_chooses_its_column_and_leaves_the_rows_and_current_cell) {
    data_grid g;
    design(g);
    for (int r = 0; r < 30; ++r) g.add_row({QString::number(r), {}, QStringLiteral("1"), {}, {}});
    g.setLayoutDirection(Qt::RightToLeft);
    g.resize(700, 300);
    g.show();
    QCoreApplication::processEvents();
    g.set_current(25, QStringLiteral("part"));
    QCoreApplication::processEvents();
    QHeaderView* header = g.horizontalHeader();
    const auto header_point = [&](int column) {
        return QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    };
    const QString chosen = g.column_name(2);
    const QModelIndexList before = g.selectionModel()->selectedIndexes();
    press(header->viewport(), header_point(2));
    EXPECT_EQ(g.chosen_column(), chosen);
    EXPECT_EQ(g.current_row(), 25) << "the current cell stays where the user stood";
    EXPECT_EQ(g.selectionModel()->selectedIndexes(), before) << "no cell is selected by a header";
    // The chosen column's cells are shaded; the others are not.
    const QImage shown = g.viewport()->grab().toImage();
    const auto colour_of = [&](int row, int column) {
        const QRect r = g.visualRect(g.model()->index(row, column));
        return shown.pixelColor(r.left() + 2, r.top() + 2);
    };
    EXPECT_NE(colour_of(24, 2), colour_of(24, 1));
    EXPECT_EQ(colour_of(24, 2), colour_of(23, 2));
    // A row highlighted by a search stands out inside the chosen column too.
    g.selectionModel()->select(g.model()->index(23, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QCoreApplication::processEvents();
    const QImage marked = g.viewport()->grab().toImage();
    const QRect in_column = g.visualRect(g.model()->index(23, 2)), beside = g.visualRect(g.model()->index(24, 2));
    EXPECT_NE(marked.pixelColor(in_column.left() + 2, in_column.top() + 2),
              marked.pixelColor(beside.left() + 2, beside.top() + 2));
    for (int c = 0; c < g.column_count(); ++c) g.set_column_selected(g.column_name(c), true);
    EXPECT_EQ(g.chosen_rows(), (QList<int>{23})) << "every column chosen chooses no more rows";
    EXPECT_EQ(g.current_row(), 25);
}

// In a grid of a single column a clicked cell is selected whole, yet it is no chosen row: only
// the row header chooses there, and the Delete key keeps a line whose cell was clicked.
TEST(widgets_data_grid_rows, a_single_column_grid_chooses_rows_by_the_header_only) {
    data_grid g;
    g.set_columns({col(QStringLiteral("onvan"), QStringLiteral("عنوان"), 200)});
    for (const char* t : {"A", "B", "C"}) g.add_row({QString::fromLatin1(t)});
    g.set_allow_delete(true);
    g.setLayoutDirection(Qt::RightToLeft);
    g.resize(400, 300);
    g.show();
    QCoreApplication::processEvents();
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    press(g.viewport(), g.visualRect(g.model()->index(1, 0)).center());
    ASSERT_TRUE(g.selectionModel()->isRowSelected(1, {}));
    EXPECT_TRUE(g.chosen_rows().isEmpty());
    QCoreApplication::sendEvent(&g, &del);
    EXPECT_EQ(g.row_count(), 3);
    QHeaderView* header = g.verticalHeader();
    press(header->viewport(),
          QPoint(header->width() / 2, header->sectionViewportPosition(1) + header->sectionSize(1) / 2));
    EXPECT_EQ(g.chosen_rows(), (QList<int>{1}));
    QCoreApplication::sendEvent(&g, &del);
    ASSERT_EQ(g.row_count(), 2);
    EXPECT_EQ(g.text(1, QStringLiteral("onvan")), QStringLiteral("C"));
    // The cell clicked after the header takes the choice back.
    press(header->viewport(),
          QPoint(header->width() / 2, header->sectionViewportPosition(0) + header->sectionSize(0) / 2));
    press(g.viewport(), g.visualRect(g.model()->index(0, 0)).center());
    EXPECT_TRUE(g.chosen_rows().isEmpty());
}

TEST(widgets_data_grid_rows, typed_cell_is_filtered_and_enter_moves_on) {
    data_grid g;
    design(g);
    g.add_row({QStringLiteral("A1"), {}, QStringLiteral("3")});
    g.set_key_filter(QStringLiteral("quantity"), [](QChar c) { return c.isDigit() || c == u'.'; });
    g.set_key_filter(QStringLiteral("part"), [](QChar c) { return c != u'*'; });
    QStringList updates, messages;
    set_message_hook([&](QWidget*, const QString& text) { messages << text; });
    QObject::connect(&g, &data_grid::after_column_update, [&](int, const QString& column) { updates << column; });
    g.show();
    auto type_cell = [&](const QString& column, const QString& text) {
        g.set_current(0, column);
        g.edit(g.currentIndex());
        auto* editor = qobject_cast<QLineEdit*>(g.indexWidget(g.currentIndex()));
        ASSERT_NE(editor, nullptr);
        editor->clear();
        type_text(editor, text);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(editor, &enter);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    type_cell(QStringLiteral("quantity"), QStringLiteral("۱۲.5"));  // Persian digits go in as ASCII digits
    EXPECT_EQ(g.text(0, QStringLiteral("quantity")), QStringLiteral("12.5"));
    EXPECT_EQ(updates, QStringList{QStringLiteral("quantity")});
    EXPECT_EQ(g.current_column(), QStringLiteral("fee"));  // Enter moved on like Tab
    EXPECT_TRUE(messages.isEmpty());

    // Keys that cannot belong to a number are dropped with a beep, in number columns with a key
    // filter of their own and in those without; Persian digits are digits. A column that takes
    // any key refuses an entry that is not a number once, with a message, when the cell is left:
    // the cell keeps what it held, and opens again with the entry, so nothing typed is lost.
    const QString refused = QStringLiteral(" در اين ستون فقط عدد وارد كنيد ");
    int beeps = 0;
    set_beep_hook([&] { ++beeps; });
    struct entry {
        const char* column;
        bool any_keys;
        QString typed;
        QString stored;  // empty: refused, the cell keeps its value
        int beeps;
        QString given_back = {};  // what the cell opens again with after a refusal (the typed text)
    };
    const entry entries[] = {
        {"quantity", false, QStringLiteral("1a00"), QStringLiteral("100"), 1},
        {"quantity", false, QStringLiteral("-5"), QStringLiteral("5"), 1},  // its own filter refuses the sign
        {"fee", false, QStringLiteral("14x0000"), QStringLiteral("140000"), 1},
        {"fee", false, QStringLiteral("۱۲abc۳۴"), QStringLiteral("1234"), 3},
        {"amount", false, QStringLiteral("12ab-"), QString(), 2, QStringLiteral("12-")},  // a sign, but not there
        {"fee", false, QStringLiteral("1.2.3"), QString(), 0},  // every key passes, the entry is no number
        {"amount", true, QStringLiteral("1a00"), QString(), 0},
        {"amount", true, QStringLiteral("۵۰۰۰"), QStringLiteral("5000"), 0},
    };
    for (const entry& e : entries) {
        SCOPED_TRACE(e.typed.toStdString());
        const QString column = QString::fromLatin1(e.column);
        g.set_number_keys(column, e.any_keys ? data_grid::number_keys::any : data_grid::number_keys::drop);
        g.set_text(0, column, QStringLiteral("7"));
        updates.clear();
        messages.clear();
        beeps = 0;
        type_cell(column, e.typed);
        EXPECT_EQ(beeps, e.beeps);
        if (!e.stored.isEmpty()) {
            EXPECT_EQ(g.text(0, column), e.stored);
            EXPECT_TRUE(messages.isEmpty());
            continue;
        }
        EXPECT_EQ(g.text(0, column), QStringLiteral("7"));
        EXPECT_EQ(messages, QStringList{refused});
        EXPECT_TRUE(updates.isEmpty());
        EXPECT_EQ(g.current_column(), column);
        auto* again = qobject_cast<QLineEdit*>(g.indexWidget(g.currentIndex()));
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->text(), e.given_back.isEmpty() ? e.typed : e.given_back);
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);  // Esc gives the entry up
        QCoreApplication::sendEvent(again, &esc);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(g.text(0, column), QStringLiteral("7"));
    }
    g.set_number_keys(QStringLiteral("amount"), data_grid::number_keys::drop);
    // A grid that drops its refused keys silently keeps the same cells without the beep.
    g.set_refused_keys_silent(true);
    beeps = 0;
    type_cell(QStringLiteral("quantity"), QStringLiteral("1a00"));
    EXPECT_EQ(g.text(0, QStringLiteral("quantity")), QStringLiteral("100"));
    EXPECT_EQ(beeps, 0);
    g.set_refused_keys_silent(false);
    set_beep_hook({});
    // ...and the next entry is taken as typed, with no message coming back.
    messages.clear();
    type_cell(QStringLiteral("fee"), QStringLiteral("1,400,000"));
    EXPECT_EQ(g.text(0, QStringLiteral("fee")), QStringLiteral("1,400,000"));
    EXPECT_TRUE(messages.isEmpty());
    // A text column keeps dropping what its filter refuses.
    type_cell(QStringLiteral("part"), QStringLiteral("B*2"));
    EXPECT_EQ(g.text(0, QStringLiteral("part")), QStringLiteral("B2"));
    EXPECT_TRUE(messages.isEmpty());
    set_message_hook({});

    // Moving on from the last cell of an entry grid opens a new line, but only after a filled one.
    g.set_allow_add_new(true);
    g.set_current(0, QStringLiteral("amount"));
    QKeyEvent enter_in_grid(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(&g, &enter_in_grid);
    EXPECT_EQ(g.row_count(), 2);
    EXPECT_EQ(g.current_row(), 1);
    EXPECT_EQ(g.current_column(), QStringLiteral("part"));
    g.set_current(1, QStringLiteral("amount"));
    QCoreApplication::sendEvent(&g, &enter_in_grid);
    EXPECT_EQ(g.row_count(), 2);
    // The blank line a new entry is typed into is no line of the document; a blank line of a
    // grid that adds none is.
    EXPECT_EQ(g.held_row_count(), 1);
    g.set_allow_add_new(false);
    EXPECT_EQ(g.held_row_count(), 2);
    g.set_allow_add_new(true);
    // A grid that takes no edits (a final document shown) gets no new line by Tab or Down.
    g.set_text(1, QStringLiteral("part"), QStringLiteral("C3"));
    g.set_read_only(true);
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Down, Qt::Key_Return}) {
        g.set_current(1, QStringLiteral("amount"));
        QKeyEvent move(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&g, &move);
        EXPECT_EQ(g.row_count(), 2) << key;
    }
    g.set_read_only(false);
}

TEST(widgets_data_grid_rows, a_date_cell_is_typed_into_its_mask) {
    data_grid g;
    g.set_columns({col(QStringLiteral("check"), QStringLiteral("شماره"), 80),
                   col(QStringLiteral("due"), QStringLiteral("سررسيد"), 90, QStringLiteral("####/##/##"))});
    g.set_key_filter(QStringLiteral("due"), [](QChar c) { return c.isDigit() || c == u'/'; });
    g.add_row({QString(), QStringLiteral("1404/12/29")});
    g.show();
    const struct {
        QString typed;
        const char* stored;
    } cases[] = {
        {QStringLiteral("14050105"), "1405/01/05"},
        {QStringLiteral("1405/1/5"), "1405/1/5"},  // "/" moves on to the next part
        {QStringLiteral("1405ab0105"), "1405/01/05"},
        {QStringLiteral("۱۴۰۵۰۱۰۵"), "1405/01/05"},
        {QStringLiteral("140501059999"), "1405/01/05"},
        {QString(), ""},
    };
    for (const auto& c : cases) {
        g.set_current(0, QStringLiteral("due"));
        g.edit(g.currentIndex());
        auto* editor = qobject_cast<QLineEdit*>(g.indexWidget(g.currentIndex()));
        ASSERT_NE(editor, nullptr);
        EXPECT_FALSE(editor->inputMask().isEmpty());
        editor->clear();
        editor->setCursorPosition(0);
        type_text(editor, c.typed);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(editor, &enter);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(g.text(0, QStringLiteral("due")), QString::fromUtf8(c.stored)) << qPrintable(c.typed);
    }
    // Typing on a cell that is not being edited: the first key opens the editor and stays in it.
    for (const auto& c : cases) {
        if (c.typed.isEmpty()) continue;
        g.set_text(0, QStringLiteral("due"), QString());
        g.set_current(0, QStringLiteral("due"));
        g.setFocus();
        type_text(&g, c.typed.left(1));
        auto* editor = qobject_cast<QLineEdit*>(g.indexWidget(g.currentIndex()));
        ASSERT_NE(editor, nullptr) << qPrintable(c.typed);
        type_text(editor, c.typed.mid(1));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(editor, &enter);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(g.text(0, QStringLiteral("due")), QString::fromUtf8(c.stored)) << "typed on the cell: " << qPrintable(c.typed);
    }
    // A cell that is only opened and left keeps its date; the mask is not a number format.
    g.set_text(0, QStringLiteral("due"), QStringLiteral("1405/02/03"));
    g.set_current(0, QStringLiteral("due"));
    g.edit(g.currentIndex());
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(g.indexWidget(g.currentIndex()), &enter);
    QCoreApplication::processEvents();
    EXPECT_EQ(g.text(0, QStringLiteral("due")), QStringLiteral("1405/02/03"));
    // A plain text cell has no mask.
    g.set_current(0, QStringLiteral("check"));
    g.edit(g.currentIndex());
    auto* plain = qobject_cast<QLineEdit*>(g.indexWidget(g.currentIndex()));
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->inputMask().isEmpty());
}

// A column given its own entry shape (a time "##.##") is typed into it, point and all, without
// becoming a number column; a cell left blank stays empty.
TEST(widgets_data_grid_rows, a_cell_with_an_entry_shape_is_typed_into_it) {
    data_grid g;
    g.set_columns({col(QStringLiteral("time"), QStringLiteral("ساعت"), 60).with_entry_mask(QStringLiteral("##.##"))});
    g.add_row({QString()});
    g.show();
    const struct {
        QString typed;
        const char* stored;
    } cases[] = {{QStringLiteral("0930"), "09.30"}, {QStringLiteral("9.3"), "9.3"}, {QStringLiteral("12a45"), "12.45"},
                 {QString(), ""}};
    for (const auto& c : cases) {
        g.set_current(0, QStringLiteral("time"));
        g.edit(g.currentIndex());
        auto* editor = qobject_cast<QLineEdit*>(g.indexWidget(g.currentIndex()));
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->inputMask(), QStringLiteral("00.00"));
        editor->clear();
        editor->setCursorPosition(0);
        type_text(editor, c.typed);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(editor, &enter);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(g.text(0, QStringLiteral("time")), QString::fromUtf8(c.stored)) << qPrintable(c.typed);
    }
}

TEST(widgets_data_grid_rows, a_typed_cell_takes_no_more_than_its_columns_length) {
    data_grid g;
    auto columns = std::vector<grid_column>{col(QStringLiteral("part"), QStringLiteral("كد كالا"), 80),
                                            col(QStringLiteral("part_name"), QStringLiteral("نام كالا"), 200)};
    columns[0].max_length = 5;
    g.set_columns(columns);
    g.add_row({QString(), QString()});
    g.show();
    g.set_current(0, QStringLiteral("part"));
    g.edit(g.currentIndex());
    auto* editor = g.findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->clear();
    type_text(editor, QStringLiteral("1234567"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(editor, &enter);
    EXPECT_EQ(g.text(0, QStringLiteral("part")), QStringLiteral("12345"));
}

// A column made with a button gives its cells' entry a button that reports the cell it was
// pressed in; other columns' entries have none.
TEST(widgets_data_grid_rows, a_cells_button_reports_its_row_and_column) {
    data_grid g;
    g.set_columns({col(QStringLiteral("path"), QStringLiteral("مسير"), 200).with_button(),
                   col(QStringLiteral("desc"), QStringLiteral("توضيحات"), 200)});
    g.add_row({QString(), QString()});
    g.add_row({QString(), QString()});
    g.show();
    std::vector<std::pair<int, QString>> pressed;
    QObject::connect(&g, &data_grid::cell_button_pressed, &g,
                     [&pressed](int row, const QString& column) { pressed.emplace_back(row, column); });
    g.set_current(1, QStringLiteral("path"));
    g.edit(g.currentIndex());
    auto* path = qobject_cast<QLineEdit*>(g.indexWidget(g.currentIndex()));
    ASSERT_NE(path, nullptr);
    auto* button = path->findChild<QAction*>(QStringLiteral("cell_button"));
    ASSERT_NE(button, nullptr);
    button->trigger();
    EXPECT_EQ(pressed, (std::vector<std::pair<int, QString>>{{1, QStringLiteral("path")}}));
    g.set_current(0, QStringLiteral("desc"));
    g.edit(g.currentIndex());
    auto* desc = qobject_cast<QLineEdit*>(g.indexWidget(g.currentIndex()));
    ASSERT_NE(desc, nullptr);
    EXPECT_EQ(desc->findChild<QAction*>(QStringLiteral("cell_button")), nullptr);
}

// A stored value longer than the column's limit (written by another program or an import) is
// shown whole when the cell is entered and left unchanged when it is left; only typing is held.
TEST(widgets_data_grid_rows, a_stored_value_longer_than_the_limit_survives_entering_the_cell) {
    data_grid g;
    auto columns = std::vector<grid_column>{col(QStringLiteral("fee"), QStringLiteral("في"), 80),
                                            col(QStringLiteral("part"), QStringLiteral("كد كالا"), 80)};
    columns[0].max_length = 5;
    columns[1].max_length = 5;
    g.set_columns(columns);
    grid_drop_down parts;
    parts.set_rows(db::row_set({QStringLiteral("code")}, {{QStringLiteral("1234567")}}));
    parts.set_value_column(QStringLiteral("code"));
    g.attach_drop_down(QStringLiteral("part"), &parts);
    g.add_row({QStringLiteral("1234567"), QStringLiteral("1234567")});
    g.show();
    for (const char* name : {"fee", "part"}) {
        SCOPED_TRACE(name);
        const QString column = QString::fromLatin1(name);
        g.set_current(0, column);
        g.edit(g.currentIndex());
        auto* editor = g.indexWidget(g.currentIndex());
        ASSERT_NE(editor, nullptr);
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (!line) line = editor->findChild<QLineEdit*>();
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->text(), QStringLiteral("1234567"));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(editor, &enter);
        QCoreApplication::processEvents();
        EXPECT_EQ(g.text(0, column), QStringLiteral("1234567"));
    }
    // Shortened, the stored value leaves no room to grow; typed anew, the limit holds.
    g.set_current(0, QStringLiteral("fee"));
    g.edit(g.currentIndex());
    auto* editor = qobject_cast<QLineEdit*>(g.indexWidget(g.currentIndex()));
    ASSERT_NE(editor, nullptr);
    editor->end(false);
    QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QCoreApplication::sendEvent(editor, &back);
    type_text(editor, QStringLiteral("89"));
    EXPECT_EQ(editor->text(), QStringLiteral("123456"));
    editor->selectAll();
    type_text(editor, QStringLiteral("9876543"));
    EXPECT_EQ(editor->text(), QStringLiteral("98765"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(editor, &enter);
    EXPECT_EQ(g.text(0, QStringLiteral("fee")), QStringLiteral("98765"));
}

TEST(widgets_data_grid_rows, bound_grid_chosen_column_and_highlights_for_the_toolbar) {
    data_grid g;
    design(g);
    std::vector<QVector<QVariant>> rows = {{QStringLiteral("B"), QStringLiteral("مهره"), 1, 10, 10},
                                           {QStringLiteral("A"), QStringLiteral("پیچ"), 2, 5, 10},
                                           {QStringLiteral("C"), QStringLiteral("واشر"), 4, 1, 4}};
    g.bind(db::row_set({"part", "part_name", "quantity", "fee", "amount"}, std::move(rows)));
    ASSERT_TRUE(g.bound());
    EXPECT_TRUE(g.chosen_column().isEmpty());
    emit g.horizontalHeader()->sectionClicked(g.column_index(QStringLiteral("part")));
    ASSERT_EQ(g.chosen_column(), QStringLiteral("part"));
    g.source().sort(g.chosen_column(), false);
    g.refresh_bound();
    EXPECT_EQ(g.text(0, QStringLiteral("part")), QStringLiteral("C"));
    EXPECT_EQ(g.text(2, QStringLiteral("part")), QStringLiteral("A"));
    g.source().apply_filter(db::filter{{db::condition{QStringLiteral("amount"), db::condition::op::eq, 10}}});
    g.refresh_bound();
    EXPECT_EQ(g.row_count(), 2);
    EXPECT_EQ(g.column_sum(QStringLiteral("amount")).decimal_text(), QStringLiteral("20"));  // only the rows the filter lets through

    g.highlight_row(1);
    g.insert_row(0);
    EXPECT_EQ(g.highlighted_rows(), QList<int>{2});  // the mark follows its row
    g.remove_row(2);
    EXPECT_TRUE(g.highlighted_rows().isEmpty());
    g.fill(db::row_set{});
    EXPECT_FALSE(g.bound());
}

// A bound grid over a long list shows its first page; the next pages come as it is scrolled near
// its end, and as the view asks for them while its rows do not fill it, each row once and in
// order; a tool reads every row left, after which no page is asked for; a new bind drops the
// reader.
TEST(widgets_data_grid_rows, a_long_list_reads_its_pages_as_it_scrolls_and_the_rest_for_a_tool) {
    const int whole = 1000;
    const auto rows_from = [](int from, int count) {
        std::vector<QVector<QVariant>> v;
        for (int i = from; i < from + count; ++i) v.push_back({QStringLiteral("p%1").arg(i), i});
        return db::row_set({QStringLiteral("part"), QStringLiteral("amount")}, std::move(v));
    };
    const auto in_order = [](const data_grid& g) {
        for (int r = 0; r < g.row_count(); ++r)
            if (g.text(r, QStringLiteral("amount")) != QString::number(r)) return false;
        return true;
    };
    for (const int page : {100, 4}) {
        SCOPED_TRACE(page == 100 ? "pages longer than the grid" : "pages shorter than the grid");
        data_grid g;
        g.set_columns({col(QStringLiteral("part"), QStringLiteral("كد كالا"), 80),
                       col(QStringLiteral("amount"), QStringLiteral("مبلغ"), 110)});
        g.resize(400, 300);
        g.show();
        int loaded = 0, pages = 0, wholes = 0;
        data_grid_model::rest_reader read;
        read = [&](bool all) {
            ++(all ? wholes : pages);
            const int n = all ? whole - loaded : std::min(page, whole - loaded);
            g.append_bound(rows_from(loaded, n));
            loaded += n;
            g.set_fetch_rest(loaded < whole ? read : data_grid_model::rest_reader());
        };
        g.bind(rows_from(0, page));
        loaded = page;
        g.set_fetch_rest(read);
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        if (page == 100) {
            EXPECT_EQ(g.row_count(), page);
            EXPECT_EQ(pages, 0);
        } else {
            // The view filled itself, and no further than a page past its last row.
            EXPECT_GT(g.row_count(), page);
            EXPECT_LT(g.row_count(), 100);
        }
        const int before = g.row_count();
        g.scrollToBottom();
        QCoreApplication::processEvents();
        EXPECT_GT(g.row_count(), before);
        EXPECT_LT(g.row_count(), whole);
        EXPECT_EQ(g.row_count(), loaded);
        EXPECT_EQ(g.source().record_count(), loaded);
        EXPECT_TRUE(in_order(g));
        EXPECT_TRUE(g.has_rest());
        EXPECT_EQ(wholes, 0);
        g.fetch_rest();
        EXPECT_EQ(wholes, 1);
        EXPECT_EQ(g.row_count(), whole);
        EXPECT_TRUE(in_order(g));
        EXPECT_FALSE(g.has_rest());
        const int pages_read = pages;
        g.scrollToTop();
        g.scrollToBottom();
        QCoreApplication::processEvents();
        EXPECT_EQ(pages, pages_read);
        EXPECT_EQ(g.row_count(), whole);
        g.set_fetch_rest(read);
        g.bind(rows_from(0, page));
        EXPECT_FALSE(g.has_rest());
    }
}

// A list of `whole` numbered rows read `page` at a time into a grid set to read while idle,
// the way a report screen hands its grid the rest of a long result.
struct idle_list {
    data_grid g;
    int whole, page, loaded = 0, reads = 0;
    int pause_ms = 0;        // each read takes this long
    bool fail_next = false;  // the next read fails: it appends nothing and sets no reader
    data_grid_model::rest_reader read;

    static db::row_set rows_from(int from, int count) {
        std::vector<QVector<QVariant>> v;
        for (int i = from; i < from + count; ++i) v.push_back({QStringLiteral("p%1").arg(i), i});
        return db::row_set({QStringLiteral("part"), QStringLiteral("amount")}, std::move(v));
    }
    idle_list(int whole_rows, int page_rows) : whole(whole_rows), page(page_rows) {
        g.set_columns({col(QStringLiteral("part"), QStringLiteral("كد كالا"), 80),
                       col(QStringLiteral("amount"), QStringLiteral("مبلغ"), 110)});
        g.resize(400, 300);
        g.set_read_while_idle(true);
        g.show();
        read = [this](int rows) {
            ++reads;
            if (pause_ms > 0) QThread::msleep(pause_ms);
            if (std::exchange(fail_next, false)) return;
            const int n = rest_rows(rows, page, whole - loaded);
            g.append_bound(rows_from(loaded, n));
            loaded += n;
            g.set_fetch_rest(loaded < whole ? read : data_grid_model::rest_reader(), whole);
        };
        g.bind(rows_from(0, page));
        loaded = page;
        g.set_fetch_rest(read, whole);
    }
    bool in_order() const {
        for (int r = 0; r < g.row_count(); ++r)
            if (g.text(r, QStringLiteral("amount")) != QString::number(r)) return false;
        return true;
    }
    // Runs the event loop until the list is whole or `ms` have passed.
    void idle(int ms = 5000) {
        QElapsedTimer t;
        t.start();
        while (g.has_rest() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
};

TEST(widgets_data_grid_rows, an_idle_grid_reads_page_after_page_until_whole_and_the_view_stays_where_it_was) {
    idle_list l(5000, 100);
    l.g.set_current(3, QStringLiteral("amount"));
    l.g.verticalScrollBar()->setValue(2);
    l.idle();
    EXPECT_FALSE(l.g.has_rest());
    EXPECT_EQ(l.g.row_count(), 5000);
    EXPECT_EQ(l.g.source().record_count(), 5000);
    EXPECT_TRUE(l.in_order());
    // Each read was a page: the grid asked for no more than the reader's own.
    EXPECT_EQ(l.reads, 49);
    // The pages went in under the rows shown: the current cell and the scroll position stayed.
    EXPECT_EQ(l.g.currentIndex().row(), 3);
    EXPECT_EQ(l.g.verticalScrollBar()->value(), 2);
    // Whole, the grid reads nothing more.
    QCoreApplication::processEvents();
    EXPECT_EQ(l.reads, 49);
}

TEST(widgets_data_grid_rows, idle_reading_lets_other_events_run_between_its_turns) {
    idle_list l(20000, 100);
    l.pause_ms = 2;
    // Something the person did while the list is read: it runs long before the list is whole.
    int rows_when_run = -1;
    QTimer::singleShot(0, &l.g, [&] { rows_when_run = l.g.row_count(); });
    l.idle(20000);
    EXPECT_FALSE(l.g.has_rest());
    ASSERT_GE(rows_when_run, 0);
    EXPECT_LT(rows_when_run, 20000 / 4);
}

TEST(widgets_data_grid_rows, idle_reading_waits_and_stops_as_it_should) {
    // Each case notes the reads done until its wait or stop has lasted 200 ms.
    struct when {
        const char* what;
        std::function<void(idle_list&, int& reads_meanwhile)> act;
        int reads_meanwhile;  // a failed read is the one read
        bool reads_on;  // the idle reads go on afterwards and make the list whole
    };
    const auto after_200_ms = [](idle_list& l, int& noted, std::function<void()> then = {}) {
        QTimer::singleShot(200, &l.g, [&l, &noted, then] {
            noted = l.reads;
            if (then) then();
        });
    };
    const std::vector<when> cases{
        {"a failed read stops it",
         [&](idle_list& l, int& n) {
             l.fail_next = true;
             after_200_ms(l, n);
         },
         1, false},
        {"stopped",
         [&](idle_list& l, int& n) {
             l.g.grid_model().stop_idle_reads();
             after_200_ms(l, n);
         },
         0, false},
        {"held by long work, then let go",
         [&](idle_list& l, int& n) {
             data_grid_model::hold_idle_reads(true);
             after_200_ms(l, n, [] { data_grid_model::hold_idle_reads(false); });
         },
         0, true},
        {"a modal window open for a while",
         [&](idle_list& l, int& n) {
             QTimer::singleShot(0, &l.g, [&l, &n] {
                 QDialog d;
                 QTimer::singleShot(200, &d, [&] {
                     n = l.reads;
                     d.accept();
                 });
                 d.exec();
             });
         },
         0, true},
    };
    for (const when& c : cases) {
        SCOPED_TRACE(c.what);
        idle_list l(2000, 100);
        int reads_meanwhile = -1;
        c.act(l, reads_meanwhile);
        QElapsedTimer t;
        t.start();
        while (reads_meanwhile < 0 && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Held, or stopped: nothing was read meanwhile.
        EXPECT_EQ(reads_meanwhile, c.reads_meanwhile);
        l.idle(c.reads_on ? 5000 : 200);
        EXPECT_EQ(!l.g.has_rest(), c.reads_on);
        if (!c.reads_on) {
            EXPECT_FALSE(l.g.grid_model().reading_while_idle());
            // Scrolling still reads its pages.
            const int before = l.g.row_count();
            l.g.scrollToBottom();
            QCoreApplication::processEvents();
            EXPECT_GT(l.g.row_count(), before);
            EXPECT_TRUE(l.in_order());
        }
    }
}

TEST(widgets_data_grid_rows, idle_reading_stops_at_its_bound_and_scrolling_and_tools_read_on) {
    // A long list left open: idle reading holds at most the bound's rows (whole pages of them).
    const int bound = data_grid_model::idle_rows_bound;
    idle_list l(bound + 50000, 5000);
    QElapsedTimer t;
    t.start();
    while (l.g.grid_model().reading_while_idle() && t.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_FALSE(l.g.grid_model().reading_while_idle());
    EXPECT_EQ(l.g.row_count(), bound);
    EXPECT_TRUE(l.g.has_rest());
    const int reads = l.reads;
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(l.reads, reads);
    // Scrolling to the end reads the next page, and idle reading does not start again past it.
    l.g.scrollToBottom();
    QCoreApplication::processEvents();
    EXPECT_EQ(l.g.row_count(), bound + 5000);
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(l.g.row_count(), bound + 5000);
    EXPECT_FALSE(l.g.grid_model().reading_while_idle());
    // A tool that needs every row reads the rest.
    l.g.grid_model().fetch_all();
    EXPECT_EQ(l.g.row_count(), bound + 50000);
    EXPECT_FALSE(l.g.has_rest());
    EXPECT_TRUE(l.in_order());
    // A list shown anew is read while idle again.
    l.g.bind(idle_list::rows_from(0, 100));
    l.loaded = 100;
    l.whole = 300;
    l.page = 100;
    l.g.set_fetch_rest(l.read, l.whole);
    l.idle();
    EXPECT_EQ(l.g.row_count(), 300);
    EXPECT_FALSE(l.g.has_rest());
}

TEST(widgets_data_grid_rows, a_list_shown_anew_ends_the_reading_of_the_old_one) {
    idle_list l(5000, 100);
    const data_grid_model::rest_reader old = l.read;
    int old_reads = 0;
    l.g.set_fetch_rest([&, old](int rows) {
        ++old_reads;
        old(rows);
    });
    // The screen shows another result (bind drops the reader) with no rest.
    l.g.bind(idle_list::rows_from(0, 10));
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(old_reads, 0);
    EXPECT_EQ(l.g.row_count(), 10);
}

TEST(widgets_data_grid_rows, delete_key_takes_the_chosen_rows_through_one_before_delete_check) {
    data_grid g;
    design(g);
    for (const char* p : {"A", "B", "C"}) g.add_row({QString::fromLatin1(p)});
    g.set_allow_delete(true);
    std::vector<QList<int>> asked;
    bool agree = false;
    g.set_before_delete([&](const QList<int>& rows) {
        asked.push_back(rows);
        return agree;
    });
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    // A cell alone (even a selected one) chooses no row: the key drops nothing and asks nothing.
    g.set_current(2, QStringLiteral("part"));
    g.selectionModel()->select(g.model()->index(2, 0), QItemSelectionModel::Select);
    QCoreApplication::sendEvent(&g, &del);
    EXPECT_EQ(g.row_count(), 3);
    EXPECT_TRUE(asked.empty());
    // Rows chosen whole: one check for all of them; a refusal keeps every one.
    g.selectionModel()->select(g.model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    g.selectionModel()->select(g.model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QCoreApplication::sendEvent(&g, &del);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], (QList<int>{0, 2}));
    EXPECT_EQ(g.row_count(), 3);
    agree = true;
    QCoreApplication::sendEvent(&g, &del);
    EXPECT_EQ(asked.size(), 2u);
    ASSERT_EQ(g.row_count(), 1);
    EXPECT_EQ(g.text(0, QStringLiteral("part")), QStringLiteral("B"));
}

TEST(widgets_text_format, number_patterns) {
    struct row {
        const char* text;
        const char* pattern;
        const char* shown;
    };
    const row cases[] = {
        {"1250000", "###,###", "1,250,000"},
        {"0", "###,###", ""},
        {"2.5", "###,###", "3"},
        {"-2.5", "###,###", "-3"},
        {"1234.5", "###,##0.0#", "1,234.5"},
        {"0", "###,##0.0#", "0.0"},
        {"2.675", "#########.##", "2.68"},
        {"12.999", "#########.##", "13"},
        {"abc", "###,###", "abc"},
        {"۱۲۳۴", "###,###", "1,234"},
        {"", "###,###", ""},
        {"7", "0000", "0007"},
    };
    for (const row& c : cases)
        EXPECT_EQ(format_number(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)), QString::fromUtf8(c.shown))
            << c.text << " " << c.pattern;
    EXPECT_DOUBLE_EQ(leading_number(QStringLiteral(" 12abc")), 12.0);
    EXPECT_DOUBLE_EQ(leading_number(QStringLiteral("1,250,000")), 1250000.0);
    EXPECT_DOUBLE_EQ(leading_number(QStringLiteral("x12")), 0.0);
}

TEST(widgets_text_format, number_texts_as_a_number_cell_takes_them) {
    for (const char* ok : {"", " ", "0", "12", "-12", "1,250,000", "12.5", ".5", "12."})
        EXPECT_TRUE(is_number_text(QString::fromLatin1(ok))) << ok;
    EXPECT_TRUE(is_number_text(QStringLiteral("۱۲۳٫۵")));
    EXPECT_TRUE(is_number_text(QStringLiteral("10%"), true));
    for (const char* bad : {"1a00", "14x0000", "1.2.3", "12-", "--1", ",12", "12,", "1,,2", "-", ".", "10%", "1 2", "1e5"})
        EXPECT_FALSE(is_number_text(QString::fromLatin1(bad))) << bad;
}

// Rows read from the database go into the grid and come back unchanged, Persian text included.
class widgets_grid_db : public test_db::backend_test {};

TEST_P(widgets_grid_db, grid_filled_from_a_row_set_gives_its_rows_back) {
    db::connection& c = conn();
    const auto& d = c.sql();
    c.exec(QStringLiteral("CREATE TABLE %1 (%2 VARCHAR(20), %3 VARCHAR(50), %4 BIGINT, %5 CHAR(10))")
               .arg(d.quote(QStringLiteral("stock_part")), d.quote(QStringLiteral("number")),
                    d.quote(QStringLiteral("name")), d.quote(QStringLiteral("price")),
                    d.quote(QStringLiteral("date"))));
    const QString name = QStringLiteral("روغن موتور «ویژه» ۴ لیتری");
    c.exec(QStringLiteral("INSERT INTO stock_part VALUES (?, ?, ?, ?)"),
           {QStringLiteral("001"), name, 1250000, QStringLiteral("1403/01/05")});
    c.exec(QStringLiteral("INSERT INTO stock_part VALUES (?, ?, ?, ?)"),
           {QStringLiteral("002"), QStringLiteral("فیلتر"), 0, QVariant()});
    const db::row_set rs = c.query(QStringLiteral("SELECT %1, %2, %3, %4 FROM stock_part ORDER BY %1")
                                       .arg(d.quote(QStringLiteral("number")), d.quote(QStringLiteral("name")),
                                            d.quote(QStringLiteral("price")), d.quote(QStringLiteral("date"))));

    data_grid g;
    g.set_columns({col(QStringLiteral("name"), QStringLiteral("نام كالا"), 200),
                   col(QStringLiteral("NUMBER"), QStringLiteral("كد"), 60),
                   col(QStringLiteral("price"), QStringLiteral("قيمت"), 90, QStringLiteral("###,###")),
                   col(QStringLiteral("remark"), QStringLiteral("توضيحات"), 90),
                   col(QStringLiteral("date"), QStringLiteral("تاريخ"), 80)});
    g.fill(rs);
    ASSERT_EQ(g.row_count(), 2);
    EXPECT_EQ(g.text(0, QStringLiteral("name")), name);
    EXPECT_EQ(g.text(0, QStringLiteral("number")), QStringLiteral("001"));
    EXPECT_EQ(g.number(0, QStringLiteral("price")), 1250000.0);
    EXPECT_TRUE(g.text(0, QStringLiteral("remark")).isEmpty());  // a grid column the row set lacks
    EXPECT_TRUE(g.text(1, QStringLiteral("date")).isEmpty());    // NULL becomes an empty cell

    db::row_set back = g.rows();
    EXPECT_EQ(back.columns(), (QStringList{"name", "NUMBER", "price", "remark", "date"}));
    ASSERT_EQ(back.record_count(), 2);
    back.move_first();
    EXPECT_EQ(back.text(QStringLiteral("name")), name);
    EXPECT_EQ(back.text(QStringLiteral("date")), QStringLiteral("1403/01/05"));
    back.move_next();
    EXPECT_EQ(back.text(QStringLiteral("number")), QStringLiteral("002"));
    // Each column keeps the kind of the column it was filled from, for the toolbar's tools.
    EXPECT_EQ(back.kinds(), (std::vector<db::column_kind>{db::column_kind::text, db::column_kind::text,
                                                          db::column_kind::big_integer, db::column_kind::unknown,
                                                          db::column_kind::text}));

    data_grid bare;  // a grid without columns takes the row set's
    bare.fill(rs);
    EXPECT_EQ(bare.column_count(), 4);
    EXPECT_EQ(bare.text(1, QStringLiteral("name")), QStringLiteral("فیلتر"));
}

// Amounts and quantities of a numeric column (PostgreSQL hands them over as real numbers) show
// written out in the grid, formatted by the column's pattern, and sum in full.
TEST_P(widgets_grid_db, numeric_amounts_show_written_out_and_sum_in_full) {
    db::connection& c = conn();
    c.exec(QStringLiteral("CREATE TABLE line_sum (line INTEGER, quantity NUMERIC(15,3), amount NUMERIC(18,0))"));
    for (const auto& [line, quantity, amount] :
         {std::tuple{1, QVariant(300000), QVariant(qint64(5000000))}, std::tuple{2, QVariant(12.5), QVariant(100000)},
          std::tuple{3, QVariant(QStringLiteral("0.1")), QVariant(qint64(-7000000))}})
        c.exec(QStringLiteral("INSERT INTO line_sum VALUES (?, ?, ?)"), {line, quantity, amount});
    db::row_set rs = c.query(QStringLiteral("SELECT quantity, amount FROM line_sum ORDER BY line"));
    rs.move_first();
    EXPECT_EQ(rs.text(QStringLiteral("quantity")), QStringLiteral("300000"));
    EXPECT_EQ(rs.text(QStringLiteral("amount")), QStringLiteral("5000000"));

    data_grid g;
    design(g);
    g.fill(rs);
    ASSERT_EQ(g.row_count(), 3);
    const QStringList quantities{"300000", "12.5", "0.1"}, amounts{"5000000", "100000", "-7000000"};
    const QStringList shown_quantities{"300,000", "12.5", ".1"}, shown_amounts{"5,000,000", "100,000", "-7,000,000"};
    const int q = g.column_index(QStringLiteral("quantity")), a = g.column_index(QStringLiteral("amount"));
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(g.text(r, QStringLiteral("quantity")), quantities[r]);
        EXPECT_EQ(g.text(r, QStringLiteral("amount")), amounts[r]);
        EXPECT_EQ(g.grid_model().index(r, q).data().toString(), shown_quantities[r]);
        EXPECT_EQ(g.grid_model().index(r, a).data().toString(), shown_amounts[r]);
    }
    EXPECT_EQ(g.number(0, QStringLiteral("amount")), 5000000.0);
    EXPECT_EQ(g.column_sum(QStringLiteral("quantity")).decimal_text(), QStringLiteral("300012.6"));
    EXPECT_EQ(g.column_sum(QStringLiteral("amount")).decimal_text(), QStringLiteral("-1900000"));
}

ZAVLIN_BOTH_BACKENDS(widgets_grid_db);

namespace {
// A screen that counts the keys reaching it.
class key_counting_screen : public QWidget {
public:
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent* e) override { keys << e->key(); }
};
}  // namespace

// F2 and F5 belong to the screen: from the grid and from a cell being typed into they reach it,
// the typed entry already in its cell. Insert adds an empty line below the current one.
TEST(widgets_data_grid_rows, form_keys_reach_the_screen_and_insert_adds_below) {
    key_counting_screen screen;
    auto* g = new data_grid(&screen);
    design(*g);
    g->set_allow_add_new(true);
    g->add_row({QStringLiteral("A1")});
    g->add_row({QStringLiteral("A2")});
    screen.show();
    g->set_current(0, QStringLiteral("fee"));
    g->edit(g->currentIndex());
    auto* editor = qobject_cast<QLineEdit*>(g->indexWidget(g->currentIndex()));
    ASSERT_NE(editor, nullptr);
    type_text(editor, QStringLiteral("25"));
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QApplication::sendEvent(editor, &f2);
    EXPECT_EQ(screen.keys, QList<int>{Qt::Key_F2});
    EXPECT_EQ(g->text(0, QStringLiteral("fee")), QStringLiteral("25"));
    EXPECT_EQ(g->indexWidget(g->currentIndex()), nullptr);  // the editor closed
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QApplication::sendEvent(g, &f5);
    QApplication::sendEvent(g, &f2);  // F2 on the grid itself saves too; it opens no cell
    EXPECT_EQ(screen.keys, (QList<int>{Qt::Key_F2, Qt::Key_F5, Qt::Key_F2}));
    EXPECT_EQ(g->indexWidget(g->currentIndex()), nullptr);

    QKeyEvent insert(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
    QApplication::sendEvent(g, &insert);
    ASSERT_EQ(g->row_count(), 3);
    EXPECT_EQ(g->text(0, QStringLiteral("part")), QStringLiteral("A1"));
    EXPECT_EQ(g->text(1, QStringLiteral("part")), QString());
    EXPECT_EQ(g->text(2, QStringLiteral("part")), QStringLiteral("A2"));
    EXPECT_EQ(g->current_row(), 1);
    EXPECT_EQ(g->current_column(), QStringLiteral("fee"));
}

// An empty entry grid that takes new lines begins its first line where the clerk clicks or types
// into it; a grid that takes none, or a locked one, stays empty.
TEST(widgets_data_grid_rows, an_empty_entry_grid_begins_its_first_line_on_a_click_or_a_key) {
    struct step {
        const char* name;
        bool add_new;
        bool read_only;
        int key;  // 0: a click on the empty grid
        int rows;
        const char* typed;
    };
    const step steps[] = {
        {"click", true, false, 0, 1, ""},
        {"down", true, false, Qt::Key_Down, 1, ""},
        {"typed", true, false, Qt::Key_7, 1, "7"},
        {"no new lines", false, false, 0, 0, ""},
        {"locked", true, true, Qt::Key_7, 0, ""},
    };
    for (const step& s : steps) {
        SCOPED_TRACE(s.name);
        QWidget screen;
        auto* layout = new QVBoxLayout(&screen);
        auto* g = new data_grid(&screen);
        layout->addWidget(g);
        design(*g);
        g->set_allow_add_new(s.add_new);
        g->set_read_only(s.read_only);
        screen.resize(600, 300);
        screen.show();
        g->setFocus();
        if (s.key == 0) {
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(200, 150), g->viewport()->mapToGlobal(QPointF(200, 150)),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(g->viewport(), &press);
        } else {
            const QString text = s.key == Qt::Key_7 ? QStringLiteral("7") : QString();
            QKeyEvent key(QEvent::KeyPress, s.key, Qt::NoModifier, text);
            QApplication::sendEvent(g, &key);
        }
        ASSERT_EQ(g->row_count(), s.rows);
        if (s.rows == 0) continue;
        EXPECT_EQ(g->current_row(), 0);
        EXPECT_EQ(g->current_column(), QStringLiteral("part"));
        if (*s.typed) {
            auto* editor = qobject_cast<QLineEdit*>(g->indexWidget(g->currentIndex()));
            ASSERT_NE(editor, nullptr);
            EXPECT_EQ(editor->text(), QString::fromUtf8(s.typed));
        }
    }
}

// Tab moves between the cells; Ctrl+Tab leaves the grid for the next control and Ctrl+Shift+Tab
// for the previous one, from the grid and from a cell being typed into (the entry kept).
TEST(widgets_data_grid_rows, control_tab_leaves_the_grid_both_ways) {
    QWidget screen;
    auto* layout = new QVBoxLayout(&screen);
    auto* before = new QLineEdit(&screen);
    auto* g = new data_grid(&screen);
    auto* after = new QPushButton(QStringLiteral("ذخيره"), &screen);
    for (QWidget* w : {static_cast<QWidget*>(before), static_cast<QWidget*>(g), static_cast<QWidget*>(after)})
        layout->addWidget(w);
    design(*g);
    g->add_row({QStringLiteral("A1")});
    screen.show();

    g->setFocus();
    g->set_current(0, QStringLiteral("fee"));
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(g, &tab);
    EXPECT_EQ(screen.focusWidget(), g);
    EXPECT_EQ(g->current_column(), QStringLiteral("amount"));

    g->edit(g->currentIndex());
    auto* editor = qobject_cast<QLineEdit*>(g->indexWidget(g->currentIndex()));
    ASSERT_NE(editor, nullptr);
    type_text(editor, QStringLiteral("40"));
    QKeyEvent leave(QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier);
    QApplication::sendEvent(editor, &leave);
    EXPECT_EQ(screen.focusWidget(), after);
    EXPECT_EQ(g->text(0, QStringLiteral("amount")), QStringLiteral("40"));
    EXPECT_EQ(g->indexWidget(g->currentIndex()), nullptr);

    g->setFocus();
    QKeyEvent back(QEvent::KeyPress, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QApplication::sendEvent(g, &back);
    EXPECT_EQ(screen.focusWidget(), before);
}

namespace {
// Keys as the keyboard sends them: each to the widget that has the focus at that moment.
void type_at_focus(const QString& text) {
    for (QChar c : text) {
        QWidget* w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(QApplication::focusWidget(), &release);
    }
}
void press_at_focus(Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(QApplication::focusWidget(), &press);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
}  // namespace

// Typing on a cell that is not open yet: the first key opens it and every key stays, in a text
// cell, a number cell and a cell with a drop-down list.
TEST(widgets_data_grid_rows, typing_on_a_closed_cell_keeps_every_key) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* g = new data_grid(&window);
    layout->addWidget(g);
    g->set_columns({col(QStringLiteral("hasab"), QStringLiteral("حساب"), 90),
                    col(QStringLiteral("remark"), QStringLiteral("شرح"), 120),
                    col(QStringLiteral("debit"), QStringLiteral("بدهكار"), 90, QStringLiteral("###,###"))});
    grid_drop_down accounts;
    accounts.set_rows(db::row_set({QStringLiteral("code")}, {{QStringLiteral("1030001")}, {QStringLiteral("2010001")}}));
    accounts.set_value_column(QStringLiteral("code"));
    g->attach_drop_down(QStringLiteral("hasab"), &accounts);
    g->add_row({});
    window.show();
    window.activateWindow();
    for (int i = 0; i < 100 && QApplication::activeWindow() != &window; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    const struct {
        const char* column;
        QString typed;
        QString stored;
    } cases[] = {{"hasab", QStringLiteral("1030001"), QStringLiteral("1030001")},
                 {"remark", QStringLiteral("اجاره ۲"), QStringLiteral("اجاره ۲")},
                 {"debit", QStringLiteral("۱۲۵۰000"), QStringLiteral("1250000")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        g->set_current(0, QString::fromLatin1(c.column));
        g->setFocus();
        QCoreApplication::processEvents();
        type_at_focus(c.typed);
        press_at_focus(Qt::Key_Return);
        EXPECT_EQ(g->text(0, QString::fromLatin1(c.column)), c.stored);
    }
}

// A date column is typed into its mask and takes a date the date rule passes; a wrong date is
// refused when the cell is left and given back, and the save's check finds one already in a
// cell. A column left to its mask takes what the mask lets through.
TEST(widgets_data_grid_rows, a_date_cell_takes_only_a_good_date) {
    const QString month = QStringLiteral(" خطا ماه صحيح وارد نشده است ");
    jalali_date_edit::set_date_rule([month](const QString& d) {
        const int m = d.mid(5, 2).trimmed().toInt();
        return d.trimmed().isEmpty() || (m >= 1 && m <= 12) ? QString() : month;
    });
    QStringList messages;
    set_message_hook([&](QWidget*, const QString& text) { messages << text; });
    data_grid g;
    g.set_columns({col(QStringLiteral("due"), QStringLiteral("سررسيد"), 90, QStringLiteral("####/##/##")),
                   col(QStringLiteral("made"), QStringLiteral("توليد"), 90, QStringLiteral("####/##/##"))});
    g.set_date_check(QStringLiteral("made"), false);
    g.add_row({QStringLiteral("1405/01/01"), QString()});
    g.show();
    const struct {
        const char* column;
        QString typed;
        QString stored;  // empty: refused
    } cases[] = {{"due", QStringLiteral("14051301"), QString()},
                 {"due", QStringLiteral("14050230"), QStringLiteral("1405/02/30")},
                 {"made", QStringLiteral("14051301"), QStringLiteral("1405/13/01")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const QString column = QString::fromLatin1(c.column);
        const QString before = g.text(0, column);
        messages.clear();
        g.set_current(0, column);
        g.edit(g.currentIndex());
        auto* editor = qobject_cast<QLineEdit*>(g.indexWidget(g.currentIndex()));
        ASSERT_NE(editor, nullptr);
        editor->clear();
        editor->setCursorPosition(0);
        type_text(editor, c.typed);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(editor, &enter);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (c.stored.isEmpty()) {
            EXPECT_EQ(g.text(0, column), before);
            EXPECT_EQ(messages, QStringList{month});
            auto* again = qobject_cast<QLineEdit*>(g.indexWidget(g.currentIndex()));
            ASSERT_NE(again, nullptr);
            EXPECT_EQ(again->text(), QStringLiteral("1405/13/01"));
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(again, &esc);
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        } else {
            EXPECT_EQ(g.text(0, column), c.stored);
            EXPECT_TRUE(messages.isEmpty());
        }
    }
    messages.clear();
    EXPECT_TRUE(g.check_dates());  // the unchecked column's date is its own business
    g.set_text(0, QStringLiteral("due"), QStringLiteral("1405/14/02"));
    g.set_current(0, QStringLiteral("made"));
    EXPECT_FALSE(g.check_dates());
    EXPECT_EQ(messages, QStringList{month});
    EXPECT_EQ(g.current_column(), QStringLiteral("due"));
    set_message_hook({});
    jalali_date_edit::set_date_rule({});
}

// A -1/0 flag column shows a check box and no text: ticked for any number but 0 (or "true"),
// a tick by the user writes "-1" and clears to "0"; a locked column or grid cannot be ticked.
TEST(data_grid_check_box, flag_cells_show_ticks_and_a_tick_writes_minus_one) {
    data_grid g;
    g.set_columns({make_column("flag", QStringLiteral("سال قبل"), 60),
                   make_column("locked_flag", QStringLiteral("مرجوعي"), 60).read_only(),
                   make_column("name", QStringLiteral("نام"), 100)});
    show_as_check_box(&g, QStringLiteral("flag"));
    show_as_check_box(&g, QStringLiteral("locked_flag"));
    const struct {
        const char* text;
        bool ticked;
    } cases[] = {{"-1", true}, {"1", true}, {"true", true}, {"0", false}, {"", false}, {" 0 ", false}};
    QAbstractItemModel* m = g.model();
    for (const auto& c : cases) {
        g.clear_rows();
        g.add_row({QString::fromLatin1(c.text), QString::fromLatin1(c.text), QStringLiteral("-1")});
        EXPECT_EQ(m->index(0, 0).data(Qt::CheckStateRole).toInt(), c.ticked ? Qt::Checked : Qt::Unchecked) << c.text;
        EXPECT_EQ(m->index(0, 0).data(Qt::DisplayRole).toString(), QString()) << c.text;
    }
    EXPECT_FALSE(m->index(0, 2).data(Qt::CheckStateRole).isValid());  // a text column has no box
    EXPECT_EQ(m->index(0, 2).data(Qt::DisplayRole).toString(), QStringLiteral("-1"));

    QStringList edited;
    QObject::connect(&g, &data_grid::after_column_update, &g, [&](int, const QString& c) { edited << c; });
    EXPECT_TRUE(m->flags(m->index(0, 0)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(m->flags(m->index(0, 0)) & Qt::ItemIsEditable);  // no text editor over the box
    EXPECT_TRUE(m->setData(m->index(0, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(g.text(0, QStringLiteral("flag")), QStringLiteral("-1"));
    EXPECT_TRUE(m->setData(m->index(0, 0), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(g.text(0, QStringLiteral("flag")), QStringLiteral("0"));
    EXPECT_EQ(edited, (QStringList{QStringLiteral("flag"), QStringLiteral("flag")}));
    EXPECT_FALSE(m->flags(m->index(0, 1)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(m->setData(m->index(0, 2), Qt::Checked, Qt::CheckStateRole));
    g.set_read_only(true);
    EXPECT_FALSE(m->flags(m->index(0, 0)) & Qt::ItemIsUserCheckable);
}

// A character typed where no cell takes typing is thrown away: the current row stays (the view's
// own search by first letters would move it to the next row beginning with the letter), and no
// entry opens. A cell that takes typing still opens its entry with the letter.
TEST(widgets_data_grid_rows, a_letter_typed_where_no_cell_takes_typing_leaves_the_row_where_it_was) {
    struct row {
        const char* what;
        bool read_only;
        bool locked;  // the current column
        const char* typed;
        bool edits;
    };
    const row rows[] = {
        {"read-only grid, latin letter", true, false, "b", false},
        {"read-only grid, persian letter", true, false, "پ", false},
        {"read-only grid, digit", true, false, "3", false},
        {"read-only grid, space", true, false, " ", false},
        {"locked column of an entry grid", false, true, "b", false},
        {"open cell of an entry grid", false, false, "b", true},
    };
    for (const row& r : rows) {
        data_grid g;
        design(g);
        for (const char* code : {"a1", "b1", "پ1", "31", " 1"}) g.add_row({QString::fromUtf8(code), QString::fromUtf8(code)});
        g.set_read_only(r.read_only);
        g.set_column_locked(QStringLiteral("part"), r.locked);
        g.show();
        g.set_current(0, QStringLiteral("part"));
        type_text(&g, QString::fromUtf8(r.typed));
        QApplication::processEvents();
        EXPECT_EQ(g.current_row(), 0) << r.what;
        auto* editor = g.viewport()->findChild<QLineEdit*>();
        ASSERT_EQ(editor != nullptr && editor->isVisible(), r.edits) << r.what;
        if (r.edits) {
            EXPECT_EQ(editor->text(), QString::fromUtf8(r.typed)) << r.what;
        }
        EXPECT_EQ(g.text(0, QStringLiteral("part")), QStringLiteral("a1")) << r.what;
    }
}

// A tick-box cell takes no typing either: a letter or digit typed on it leaves the current row
// and the tick as they were (the view's first-letter search would move the row). Space still
// ticks it.
TEST(data_grid_check_box, a_letter_typed_on_a_tick_box_cell_does_nothing_and_space_still_ticks) {
    data_grid g;
    g.set_columns({make_column("flag", QStringLiteral("سال قبل"), 60), make_column("name", QStringLiteral("نام"), 100)});
    show_as_check_box(&g, QStringLiteral("flag"));
    g.add_row({QStringLiteral("0"), QStringLiteral("a1")});
    g.add_row({QStringLiteral("0"), QStringLiteral("b1")});
    g.add_row({QStringLiteral("-1"), QStringLiteral("b2")});
    g.show();
    for (const char* typed : {"b", "a", "پ", "3", "bb"}) {
        g.set_current(0, QStringLiteral("flag"));
        type_text(&g, QString::fromUtf8(typed));
        QApplication::processEvents();
        EXPECT_EQ(g.current_row(), 0) << typed;
        EXPECT_EQ(g.current_column(), QStringLiteral("flag")) << typed;
        EXPECT_EQ(g.text(0, QStringLiteral("flag")), QStringLiteral("0")) << typed;
        EXPECT_EQ(g.viewport()->findChild<QLineEdit*>(), nullptr) << typed;
    }
    g.set_current(1, QStringLiteral("flag"));
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(&g, &space);
    EXPECT_EQ(g.current_row(), 1);
    EXPECT_EQ(g.text(1, QStringLiteral("flag")), QStringLiteral("-1"));
}
