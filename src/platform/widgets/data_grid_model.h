#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <vector>

#include "platform/widgets/grid_column.h"

namespace widgets {

// How many rows a list read `page` rows a page reads when its reader is asked for `rows`
// (see data_grid_model::rest_reader) with `left` rows unread.
inline int rest_rows(int rows, int page, int left) { return rows < 0 ? left : std::min(std::max(rows, page), left); }
// The same for a list whose length is not known: -1 reads every row left.
inline int rest_rows(int rows, int page) { return rows < 0 ? -1 : std::max(rows, page); }

// The rows of a data grid: every cell holds text, columns are named. Shown texts go through
// the column's number pattern and then the row-drawing hook.
class data_grid_model : public QAbstractTableModel {
    Q_OBJECT
public:
    using look_hook = std::function<void(int row, const QString& column, cell_look& look)>;

    explicit data_grid_model(QObject* parent = nullptr);

    // Columns (logical order = the designed order, in which tab-separated rows are read)
    void set_columns(std::vector<grid_column> columns);
    const std::vector<grid_column>& columns() const { return columns_; }
    grid_column& column_at(int i) { return columns_[size_t(i)]; }
    // Two-line rows: logical column `below` is drawn under `over`; -1 when a column has no partner.
    void set_stacked(int below, int over);
    int stacked_below(int over) const { return below_of_.value(over, -1); }
    int stacked_over(int below) const { return below_of_.key(below, -1); }
    int column_index(const QString& name) const;  // case-insensitive, -1 when missing

    // Rows
    int rows() const { return int(rows_.size()); }
    void append(QStringList values);
    // Appends many rows with one notice to the views (no reset: their current cell, selection
    // and scroll position stay).
    void append_rows(std::vector<QStringList> rows);
    void insert(int at, QStringList values);
    void remove(int at);
    void clear_rows();
    void reserve(int n) { rows_.reserve(size_t(n)); }
    const QStringList& row(int r) const { return rows_[size_t(r)]; }
    QString text(int r, int c) const;
    void set_text(int r, int c, const QString& text);  // from code: no "edited" signal

    // Batches many changes into one reset (redraw off ... on).
    void begin_batch();
    void end_batch();
    bool in_batch() const { return batch_; }

    void set_bands(QColor even, QColor odd) {
        even_ = even;
        odd_ = odd;
    }
    void set_look_hook(look_hook h) { hook_ = std::move(h); }

    // Highlighted rows (the toolbar's search marks the rows it found); they follow inserts and
    // removals and go with clear_rows.
    void set_highlighted(int row, bool on);
    bool highlighted(int row) const { return highlighted_.contains(row); }
    QList<int> highlighted_rows() const;
    void clear_highlights();
    void set_highlight_colour(QColor c) { highlight_ = c; }

    // Columns the user selected by clicking their headers; shown with a bold caption.
    void set_column_selected(int column, bool on);
    bool column_selected(int column) const { return selected_columns_.contains(column); }
    void clear_column_selection();
    void set_read_only(bool r) { read_only_ = r; }
    bool read_only() const { return read_only_; }

    // QAbstractTableModel
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows(); }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(columns_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // A model showing the first rows of a longer list: `read(rows)` appends the next `rows` of
    // them (0: a page of the reader's own; -1: every row left) and sets the reader anew, or none
    // once the list is whole. It handles its own failures. `whole` is the length of the whole
    // list when known (-1 when not), for a progress bar. The view asks for the next page
    // (canFetchMore/fetchMore) as it is scrolled to its last rows; fetch_all() reads the rest, and
    // no reader is set again until the caller sets one.
    //
    // With read_while_idle on, the model also reads the following pages whenever the event loop
    // has nothing else to do, a few at a time so that typing and scrolling go on between them,
    // until the list is whole or the model holds idle_rows_bound rows (a long list left open
    // would otherwise come to hold every row in memory; scrolling, fetch_rows and fetch_all read
    // on past it). It waits while a modal window is open or idle reads are held
    // (hold_idle_reads), and stops for the list when a read sets no reader again (it failed) or
    // stop_idle_reads() is called, until a new list's reader is set after none.
    using rest_reader = std::function<void(int rows)>;
    void set_rest(rest_reader read, int whole = -1);
    bool has_rest() const { return bool(rest_); }
    int whole_rows() const { return whole_; }
    void fetch_all();
    // Reads the next `rows` rows (at least one page) with the reader; false when there is none
    // or it runs already.
    bool fetch_rows(int rows);
    bool canFetchMore(const QModelIndex& parent) const override { return !parent.isValid() && rest_ && !fetching_; }
    void fetchMore(const QModelIndex& parent) override;
    void set_read_while_idle(bool on);
    bool read_while_idle() const { return idle_; }
    bool reading_while_idle() const { return idle_timer_.isActive(); }
    void stop_idle_reads();
    // How long one turn of idle reading may go on reading pages before it lets the event loop run.
    static constexpr int idle_turn_ms = 30;
    // The rows past which idle reading reads no page more.
    static constexpr int idle_rows_bound = 100000;
    // Held idle reads: long work that lets the event loop run while it uses the session's
    // connection holds them, so that no page read breaks into its statements.
    static void hold_idle_reads(bool on);

    void refresh_header() {
        if (!columns_.empty()) emit headerDataChanged(Qt::Horizontal, 0, int(columns_.size()) - 1);
    }

signals:
    // The user changed a cell (its edit was committed).
    void cell_edited(int row, int column);

private:
    cell_look look(int r, int c) const;

    std::vector<grid_column> columns_;
    std::vector<QStringList> rows_;
    QColor even_, odd_;
    look_hook hook_;
    bool batch_ = false;
    bool read_only_ = false;
    QSet<int> highlighted_;
    QSet<int> selected_columns_;
    QHash<int, int> below_of_;  // over -> below
    QColor highlight_{255, 236, 139};
    void idle_turn();
    bool idle_reads_wanted() const;
    static bool idle_held();

    rest_reader rest_;
    int whole_ = -1;
    bool fetching_ = false;  // a reader runs: the rows it appends ask for no page more
    bool idle_ = false;
    bool idle_stopped_ = false;  // for the list being read: a read failed or was stopped
    unsigned rest_set_ = 0;      // counts the readers set, to tell that a read set none again
    QTimer idle_timer_;
};

}  // namespace widgets
