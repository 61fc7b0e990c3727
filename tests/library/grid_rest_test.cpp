// The rest of a long list read before a tool acts on every row: in pieces under the progress
// window, stopped between two pieces by its button, with the rows read kept and the list known
// not to be whole.

#include "library/grid_rest.h"

#include <QAbstractButton>
#include <QThread>

#include "platform/widgets/data_grid.h"
#include "ui_test_support.h"

namespace {

// A grid showing the first page of `whole` numbered rows; each read takes `pause_ms`.
struct long_list {
    widgets::data_grid g;
    int whole, loaded = 0, pause_ms = 0;
    std::vector<int> asked;  // the rows each read was asked for
    bool fail = false;
    std::function<void()> during_read;
    widgets::data_grid_model::rest_reader read;

    static db::row_set rows_from(int from, int count) {
        std::vector<QVector<QVariant>> v;
        for (int i = from; i < from + count; ++i) v.push_back({i});
        return db::row_set({QStringLiteral("amount")}, std::move(v));
    }
    explicit long_list(int whole_rows) : whole(whole_rows) {
        widgets::grid_column c;
        c.name = QStringLiteral("amount");
        c.caption = QStringLiteral("مبلغ");
        c.width = 100;
        g.set_columns({c});
        read = [this](int rows) {
            asked.push_back(rows);
            if (during_read) during_read();
            if (fail) return;
            QThread::msleep(unsigned(pause_ms));
            const int n = widgets::rest_rows(rows, 50, whole - loaded);
            g.append_bound(rows_from(loaded, n));
            loaded += n;
            g.set_fetch_rest(loaded < whole ? read : widgets::data_grid_model::rest_reader(), whole);
        };
        g.bind(rows_from(0, 50));
        loaded = 50;
        g.set_fetch_rest(read, whole);
    }
};

QAbstractButton* shown_stop_button() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("work_progress") && w->isVisible())
            return w->findChild<QAbstractButton*>(QStringLiteral("cancel"));
    return nullptr;
}

TEST(grid_rest, the_rest_is_read_in_pieces_that_grow_while_they_are_quick) {
    long_list l(300000);
    EXPECT_EQ(library::read_rest(nullptr, &l.g), library::rest_outcome::whole);
    EXPECT_FALSE(l.g.has_rest());
    EXPECT_EQ(l.g.row_count(), 300000);
    EXPECT_EQ(l.g.text(299999, QStringLiteral("amount")), QStringLiteral("299999"));
    // Never the view's page, never all at once: a few pieces, the first small.
    ASSERT_GE(l.asked.size(), 2u);
    EXPECT_LT(l.asked.size(), 40u);
    EXPECT_GT(l.asked.front(), 0);
    EXPECT_LT(l.asked.front(), 10000);
    EXPECT_GT(*std::max_element(l.asked.begin(), l.asked.end()), l.asked.front());
    // A whole list reads nothing.
    l.asked.clear();
    EXPECT_EQ(library::read_rest(nullptr, &l.g), library::rest_outcome::whole);
    EXPECT_TRUE(l.asked.empty());
}

TEST(grid_rest, the_stop_button_ends_the_read_between_pieces_and_the_rows_read_stay) {
    long_list l(1000000);
    l.pause_ms = 40;
    l.g.set_read_while_idle(true);
    int pieces_after_stop = -1;
    l.during_read = [&] {
        if (pieces_after_stop >= 0) ++pieces_after_stop;
        if (QAbstractButton* stop = shown_stop_button(); stop && pieces_after_stop < 0) {
            EXPECT_EQ(stop->text(), QStringLiteral("انصراف"));
            stop->click();
            pieces_after_stop = 0;
        }
    };
    EXPECT_EQ(library::read_rest(nullptr, &l.g), library::rest_outcome::stopped);
    // The piece under way when the button was pressed ended; no other began.
    EXPECT_EQ(pieces_after_stop, 0);
    EXPECT_EQ(shown_stop_button(), nullptr);
    const int kept = l.g.row_count();
    EXPECT_GT(kept, 50);
    EXPECT_LT(kept, 1000000);
    EXPECT_EQ(l.g.source().record_count(), kept);
    // Not whole, and not read on by itself after the stop.
    EXPECT_TRUE(l.g.has_rest());
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(l.g.row_count(), kept);
    // Asked again, it reads on from the rows it holds.
    l.pause_ms = 0;
    l.during_read = {};
    EXPECT_EQ(library::read_rest(nullptr, &l.g), library::rest_outcome::whole);
    EXPECT_EQ(l.g.row_count(), 1000000);
    EXPECT_EQ(l.g.text(kept, QStringLiteral("amount")), QString::number(kept));
}

TEST(grid_rest, a_piece_that_fails_leaves_the_list_not_whole) {
    long_list l(5000);
    l.fail = true;
    EXPECT_EQ(library::read_rest(nullptr, &l.g), library::rest_outcome::failed);
    EXPECT_EQ(l.asked.size(), 1u);
    EXPECT_TRUE(l.g.has_rest());
    EXPECT_EQ(l.g.row_count(), 50);
}

}  // namespace
