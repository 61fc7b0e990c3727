#pragma once

#include <QObject>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/db/row_set.h"
#include "platform/widgets/grid_column.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/row_set_model.h"

namespace widgets {

// A drop-down list attached to a column of a data grid: a row set with several columns, of which
// the value column is what typing matches and what a choice puts into the cell. The screen may
// filter or re-read rows() while the grid is open (then reset()); the list's current row is
// position() after typing, a choice or a validation.
class grid_drop_down : public QObject {
    Q_OBJECT
public:
    explicit grid_drop_down(QObject* parent = nullptr);

    void set_rows(db::row_set rows) {
        model_->set_rows(std::move(rows));
        position_ = -1;
    }
    db::row_set& rows() { return model_->rows(); }
    void reset() { model_->reset(); }
    row_set_model& list() { return *model_; }

    void set_columns(std::vector<grid_column> columns) { model_->set_columns(std::move(columns)); }
    // Every described column of the list takes the width (an opened list: as wide as its cell).
    void set_column_widths(int width) {
        std::vector<grid_column> columns = model_->columns();
        for (grid_column& c : columns) c.width = width;
        model_->set_columns(std::move(columns));
    }
    // How the list shows when it drops down from a cell.
    void set_look(const list_look& look) { look_ = look; }
    const std::optional<list_look>& look() const { return look_; }
    void set_value_column(const QString& name) { value_column_ = name; }
    QString value_column() const { return value_column_; }
    void set_search_mode(lookup_combo::search_mode m) { mode_ = m; }
    lookup_combo::search_mode search_mode() const { return mode_; }

    // The check of a typed cell text when the cell is left: false refuses it, and the cell stays
    // in edit with the text. A blank check accepts every text. Before a typed text is checked the
    // list is opened() (its rows read as for dropping down), without showing it.
    void set_validate(std::function<bool(const QString& text)> check) { validate_ = std::move(check); }
    const std::function<bool(const QString& text)>& validation() const { return validate_; }
    bool validate(const QString& text);
    // A check that refuses may give the text the cell opens again with (an emptied entry), in
    // place of the typed one; it holds for that refusal only.
    void reopen_with(const QString& text) { reopen_text_ = text; }
    std::optional<QString> take_reopen_text() { return std::exchange(reopen_text_, std::nullopt); }
    // A check that accepts may give the text the cell takes (the entry's own code), in place of the
    // typed one; it holds for that acceptance only.
    void accept_as(const QString& text) { accepted_text_ = text; }
    std::optional<QString> take_accepted_text() { return std::exchange(accepted_text_, std::nullopt); }

    int position() const { return position_; }
    void set_position(int p) { position_ = p; }
    QVariant value(const QString& column) const;

    // Finds the first row whose column equals text (trimmed, from the first row); moves there.
    bool find_equal(const QString& column, const QString& text);

signals:
    void opened();
    void chosen(int position);
    void closed();

private:
    row_set_model* model_;
    QString value_column_;
    lookup_combo::search_mode mode_ = lookup_combo::search_mode::begins_with;
    std::function<bool(const QString&)> validate_;
    int position_ = -1;
    std::optional<QString> reopen_text_;
    std::optional<QString> accepted_text_;
    std::optional<list_look> look_;
};

}  // namespace widgets
