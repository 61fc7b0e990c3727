#pragma once

#include <QHash>

class QComboBox;
class QGridLayout;
class QHBoxLayout;

#include "library/lookup_catalogue.h"
#include "reports/report_description.h"
#include "reports/report_frame.h"

namespace reports {

// A report screen built from its description: the filter fields in their places, the grids
// with their totals and looks, the hand-over buttons; calculate reads the fields (refusing a
// text that is not in its list) and runs the description's query in the background, then
// fills the grids and totals.
class described_report : public report_frame {
    Q_OBJECT
public:
    described_report(session_state& s, report_description d, QWidget* parent = nullptr);

    const report_description& description() const { return d_; }
    // The fields as the panel now holds them; throws a refusal for a text not in its list.
    report_values values() const;
    // The field of that object name (the "from" box of a date range); nullptr when none.
    QWidget* field(const QString& name) const { return fields_.value(name); }
    // The printed filters' header controls and their texts, as the panel now holds them.
    std::vector<std::pair<QString, QString>> printed_texts() const;
    // The filter grid the fields stand on, for a description's own placing (`built`).
    QGridLayout* fields_grid() const { return filter_grid(); }
    // The rows of grid `number` as the last run gave them, before any sort or filter (of a grid
    // read a page at a time, the rows read so far).
    db::row_set run_rows(int number) const { return shown_rows_.value(number); }

protected:
    calc_job prepare_calc() override;
    void clear_filters() override;

private:
    void add_field(const filter_field& f);
    void fill_fields();
    void set_opening_date(const filter_field& f);
    static void first_choice(QWidget* w);  // a choice field at its first entry
    void refill(QComboBox* box, const filter_field& f);
    void show_result(const report_result& r);
    void offer_rest(int number);
    void read_more(int number, int rows);  // see widgets::data_grid::set_fetch_rest

    report_description d_;
    QHash<QString, QWidget*> fields_;
    QHash<int, QHBoxLayout*> lines_;
    QHash<int, db::row_set> shown_rows_;  // the rows of each grid's last run, by number
    QHash<int, report_rest> rests_;       // of the grids read a page at a time, by number
    lookup_lists lists_;
};

}  // namespace reports
