#include "library/grid_rest.h"

#include <QElapsedTimer>
#include <algorithm>

#include "library/work_progress.h"
#include "platform/widgets/data_grid.h"

namespace library {

namespace {

// A piece of the rest takes about this long to read; the first is small, so that a slow read
// shows its window and can be stopped early.
constexpr qint64 piece_ms = 250;
constexpr int first_piece_rows = 2000;
constexpr int largest_piece_rows = 100000;

}  // namespace

rest_outcome read_rest(QWidget* parent, widgets::data_grid* grid) {
    if (!grid || !grid->has_rest()) return rest_outcome::whole;
    bool failed = false;
    const bool ran = run_with_progress(parent, grid_rest_progress, [&](const progress_report& report) {
        int piece = first_piece_rows;
        report(grid->row_count(), grid->grid_model().whole_rows());
        while (grid->has_rest()) {
            const int before = grid->row_count();
            QElapsedTimer took;
            took.start();
            if (!grid->fetch_rest_rows(piece) || (grid->row_count() == before && grid->has_rest())) {
                failed = true;  // its screen said why
                return;
            }
            const qint64 ms = std::max<qint64>(took.elapsed(), 1);
            piece = int(std::clamp<qint64>(qint64(piece) * piece_ms / ms, first_piece_rows / 4, largest_piece_rows));
            report(grid->row_count(), grid->grid_model().whole_rows());
        }
    });
    if (!ran) {
        grid->grid_model().stop_idle_reads();
        return rest_outcome::stopped;
    }
    return failed ? rest_outcome::failed : rest_outcome::whole;
}

}  // namespace library
