/*
 * Stands in for a screen's grid in memory, so that the grid tools can be run on known rows and
 * their effects read back. Mode 0 is the bound case: the tools get the row set itself, and its
 * position is the current row. In other modes they get no row set and work through cells and a
 * separately kept row number. Highlights, redraw switches and change notices are only recorded,
 * for tests to compare.
 */
#pragma once

// A grid over a plain row set, as the tools see a screen's grid.

#include <QLocale>
#include <QSet>
#include <QStringList>
#include <vector>

#include "platform/db/row_set.h"
#include "shell/grid_access.h"

class fake_grid : public grid_access {
public:
    fake_grid(QString name, db::row_set rows, int mode = 0)
        : name_(std::move(name)), rows_(std::move(rows)), mode_(mode) {
        for (const QString& c : rows_.columns()) columns_.push_back(grid_column{c, c, QString(), true, false});
        // Starts a bound grid on its first record; in other modes the current row stays -1 until
        // it is set.
        rows_.move_first();
    }

    QString name() const override { return name_; }
    int data_mode() const override { return mode_; }
    db::row_set* rows() override { return mode_ == 0 ? &rows_ : nullptr; }
    int column_count() const override { return int(columns_.size()); }
    grid_column column(int i) const override { return columns_.at(size_t(i)); }
    int row_count() const override { return rows_.record_count(); }
    int current_row() const override { return mode_ == 0 ? rows_.position() : current_; }
    void set_current_row(int row) override {
        current_ = row;
        if (mode_ == 0) rows_.move_to(row);
    }
    // As a grid shows it: a column with a number format shows its value with thousands separators.
    QString cell_text(int row, int col) const override {
        // Reads by index, so painting a cell does not move the current record.
        const QVariant v = rows_.value_at(row, col);
        if (v.isNull()) return QString();
        // Only whether a format is set matters, not its pattern: 1250.6 shows as "1,251" under any
        // format.
        if (!columns_.at(size_t(col)).format.isEmpty()) return QLocale(QLocale::English).toString(v.toDouble(), 'f', 0);
        return v.toString();
    }
    QString cell_value(int row, int col) const override {
        const QVariant v = rows_.value_at(row, col);
        return v.isNull() ? QString() : v.toString();
    }
    void highlight_row(int row) override { highlighted.insert(row); }
    void set_redraw(bool on) override { redraw_calls << on; }
    void rows_changed() override { ++changes; }

    void select(int col) { columns_.at(size_t(col)).selected = true; }
    void set_format(int col, const QString& f) { columns_.at(size_t(col)).format = f; }
    void hide(int col) { columns_.at(size_t(col)).visible = false; }
    // Reaches the rows in every mode, also where rows() gives null.
    db::row_set& rs() { return rows_; }
    // The values of a column over the current view.
    QStringList view(int col) const {
        QStringList out;
        for (int r = 0; r < rows_.record_count(); ++r) out << cell_text(r, col);
        return out;
    }

    QSet<int> highlighted;
    QList<bool> redraw_calls;
    int changes = 0;

private:
    QString name_;
    db::row_set rows_;
    int mode_;
    // Read only outside mode 0, though set_current_row writes it in both.
    int current_ = -1;
    std::vector<grid_column> columns_;
};

// Persons with balances: a text column, a whole-number column, a date column.
inline db::row_set persian_rows() {
    const auto r = [](const char16_t* name, qlonglong amount, const char16_t* date, const char16_t* city) {
        return QVector<QVariant>{QString::fromUtf16(name), amount, QString::fromUtf16(date), QString::fromUtf16(city)};
    };
    // Order and values matter to the tests: the amounts are unsorted with a negative and a zero,
    // and add up to 301262.
    return db::row_set(
        {QStringLiteral("person_name"), QStringLiteral("mandeh"), QStringLiteral("date"), QStringLiteral("city")},
        {r(u"احمدی علی آقای", 1500, u"1402/05/17", u"تهران"), r(u"رضایی مریم خانم", -250, u"1401/01/01", u"شیراز"),
         r(u"کریمی حسن آقای", 12, u"1403/12/29", u"تهران"),
         r(u"محمدی زهرا خانم", 300000, u"1399/07/07", u"اصفهان تهران"),
         r(u"احمدی رضا آقای", 0, u"1400/02/02", u"مشهد")});
}
