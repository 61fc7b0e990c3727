#include "platform/widgets/grid_totals.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <algorithm>
#include <limits>
#include <optional>

#include "platform/widgets/data_grid.h"

namespace widgets {

namespace {

// Where the columns `first` to `last` stand in the grid's viewport: their left edge and width,
// cut to the part in sight (`whole`: nullopt unless all of them is in sight). nullopt when a
// column is missing or hidden, or nothing of them is in sight.
std::optional<std::pair<int, int>> columns_in_sight(data_grid* grid, const QString& first, const QString& last,
                                                    bool whole) {
    QHeaderView* h = grid->horizontalHeader();
    const int a = grid->column_index(first), b = grid->column_index(last);
    if (a < 0 || b < 0 || h->isSectionHidden(a) || h->isSectionHidden(b)) return std::nullopt;
    const int from = std::min(h->sectionViewportPosition(a), h->sectionViewportPosition(b));
    const int to = std::max(h->sectionViewportPosition(a) + h->sectionSize(a),
                            h->sectionViewportPosition(b) + h->sectionSize(b));
    const int shown = grid->viewport()->width();
    if (whole && (from < 0 || to > shown)) return std::nullopt;
    const int left = std::max(0, from), right = std::min(shown, to);
    if (right - left < 4) return std::nullopt;
    return std::pair{left, right - left};
}

// The x of the grid's viewport in the coordinates of `w`'s parent, less `w`'s own x.
int viewport_offset(data_grid* grid, QWidget* w) {
    return grid->viewport()->mapTo(w->parentWidget(), QPoint(0, 0)).x() - w->x();
}

}  // namespace

totals_geometry common_totals_geometry(int zoom, const std::vector<std::pair<QString, QLabel*>>& totals,
                                       int designed_twips, int margin_twips) {
    const auto pixels = [zoom](int twips) { return qRound(twips * (100.0 + zoom) / 100.0 / 15.0); };
    totals_geometry g;
    g.gap = pixels(margin_twips);
    // Wider than the column by 10 twips only: a wider label would lie over its neighbour's total.
    g.wider = pixels(10);
    for (const auto& [column, label] : totals) g.height = std::max(g.height, label->sizeHint().height());
    if (designed_twips > 0) g.height = std::max(g.height, pixels(designed_twips));
    return g;
}

void place_under_columns(data_grid* grid, QWidget* strip, const std::vector<std::pair<QString, QLabel*>>& totals,
                         const totals_geometry& g) {
    bool two_lines = false;
    for (const auto& [column, label] : totals) two_lines = two_lines || !grid->stacked_over(column).isEmpty();
    // The strip starts at the grid's bottom edge; it holds the first line from the gap on and the
    // second from one label height on.
    const int height = two_lines ? 2 * g.height : g.gap + g.height;
    if (strip->minimumHeight() != height || strip->maximumHeight() != height) strip->setFixedHeight(height);
    const int offset = viewport_offset(grid, strip);
    for (const auto& [column, label] : totals) {
        const QString over = grid->stacked_over(column);
        const QString placed = over.isEmpty() ? column : over;
        const auto at = columns_in_sight(grid, placed, placed, true);
        if (!at) {
            label->hide();
            continue;
        }
        // A label never reaches past its strip: the column at the grid's edge keeps only the
        // width the strip has beside it.
        const int x = std::max(0, offset + at->first);
        const int room = strip->width() > 0 ? strip->width() : std::numeric_limits<int>::max();
        const int width = std::min(offset + at->first + at->second + g.wider, room) - x;
        if (width <= 0) {
            label->hide();
            continue;
        }
        label->setGeometry(x, over.isEmpty() ? g.gap : g.height, width, g.height);
        label->show();
    }
}

column_band::column_band(data_grid* grid, QWidget* parent) : QWidget(parent), grid_(grid) {
    setFixedHeight(fontMetrics().height() + 8);
    QHeaderView* h = grid->horizontalHeader();
    connect(h, &QHeaderView::sectionResized, this, [this] { place(); });
    connect(h, &QHeaderView::sectionMoved, this, [this] { place(); });
    connect(h, &QHeaderView::geometriesChanged, this, [this] { place(); });
    connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { place(); });
    grid->installEventFilter(this);
}

QLabel* column_band::add(const QString& text, const QString& first, const QString& last) {
    auto* l = new QLabel(text, this);
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::StyledPanel);
    spans_.push_back({l, first, last});
    place();
    return l;
}

void column_band::add_widget(QWidget* w, const QString& column, bool width_of_column, int wider) {
    w->setParent(this);
    spans_.push_back({w, column, column, !width_of_column, wider});
    setFixedHeight(std::max(height(), w->sizeHint().height()));
    place();
}

void column_band::place() {
    if (!parentWidget()) return;
    const int offset = viewport_offset(grid_, this);
    for (const span& s : spans_) {
        const auto at = columns_in_sight(grid_, s.first, s.last, false);
        if (!at) {
            s.label->hide();
            continue;
        }
        const int width = s.own_width ? s.label->sizeHint().width() : at->second + s.wider;
        // A widget of its own width, wider than its column, stays whole inside the band.
        const int x = s.own_width ? std::max(0, std::min(offset + at->first, this->width() - width))
                                  : offset + at->first;
        s.label->setGeometry(x, 0, width, height());
        s.label->show();
    }
}

bool column_band::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show ||
                             event->type() == QEvent::Move))
        place();
    return QWidget::eventFilter(watched, event);
}

}  // namespace widgets
