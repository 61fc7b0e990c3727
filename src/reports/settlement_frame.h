#pragma once

#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "library/lookup_catalogue.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "reports/report_frame.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace reports {

// The rows of a settlement list after its first page: `read(from, count)` gives `count` of them
// from the `from`th (count < 0: every one left), as settlement_frame::show_rows takes them;
// `whole` is the list's length.
struct settlement_rest {
    int whole = 0;
    std::function<std::pair<std::vector<QStringList>, db::row_set>(int from, int count)> read;
};

// The frame of the invoice settlement screens (sales and purchase): the final invoices up to
// the closing date with their totals and remaining amounts, each with its settlement mark
// `money`, which the user ticks or unticks and saves (`m_update`), copies to every row
// (`SSCommand2`) or searches (`m_select`). The filters: the closing date, the person, the
// serial range `mserial1`-`mserial2`, settled or unsettled only `mmoney_ok`, the order `msort`,
// with receipts and payments `with_sanad` and with the next fiscal year's documents
// `mnew_year`. A screen says how it reads its invoices and how it writes their marks; the save
// is refused when an invoice changed since the list was calculated.
class settlement_frame : public report_frame {
    Q_OBJECT
public:
    struct design {
        QString name, caption;
        QString person_caption;
        QString date_label_name;  // the date caption's object name, where the screen names it
        bool person_kind_shown;   // the person list shows its kind column (no caption)
        QStringList sort_entries;
        std::vector<widgets::grid_column> columns;  // of the list, the mark `money` first
        QString sort_label = QStringLiteral("سورت اطلاعات");  // before the two lists; empty: none
        // The next-year box names the year with a blank of its own before it.
        bool year_blank_led = false;
        // The mark is a check box, turned over by a click or Space (else a cell typed 0 or 1 and
        // turned over by a double click).
        bool tick_box = false;
    };

    // m_update: writes the marks. Returns false when nothing was written.
    bool save();
    // SSCommand2: every row takes the current row's mark, after the question.
    void copy_mark();
    void set_mark(int row, bool settled);
    bool mark(int row) const;
    // Marks changed since the calculation or the last save: closing the screen asks first.
    bool has_unsaved_edits() const override;
    bool may_close_at_exit() override;
    // The rows of the printed list as the last calculation read them, every one (a list shown by
    // its first page reads the others first).
    const db::row_set& work_rows();
    // A list shown by its first page reads the rows it has not shown yet, with the progress
    // window; false when the user stopped it or it failed (the rows read so far stay).
    bool read_whole();

protected:
    settlement_frame(session_state& s, const design& d, QWidget* parent);

    // The calculation over the filters as they stand, on the next fiscal year's database too
    // when one is given.
    virtual calc_job calculation(std::optional<db::connection_params> next_year) = 0;
    // Writes the marks of the rows as last calculated (`mark(i)` of each grid row); returns the
    // serials that changed since, when nothing was written.
    virtual std::vector<qint64> write_marks(db::connection& c, int company, db::connection* next_year) = 0;
    using list_rest = settlement_rest;
    // A calculation's result: the list's rows (the design's columns in order) and the printed rows;
    // the marks shown become the saved state. With `rest`, these are the list's first rows and the
    // others are read as the grid is scrolled or idles, and before a save, a copy of the mark, a
    // search or a print, which act on every row.
    void show_rows(const std::vector<QStringList>& rows, db::row_set work, list_rest rest = {});

    // The filters as typed.
    QString date_to() const;
    QString person() const;  // the chosen person's code, empty without one; refuses a name not chosen
    int money_ok() const;    // 1 settled only, 0 unsettled only, -1 both
    qint64 serial_from() const;
    qint64 serial_to() const;
    int sort_index() const;
    bool with_sanad() const;
    widgets::lookup_combo* person_picker() const { return person_; }

    calc_job prepare_calc() override;
    void clear_filters() override {}

private:
    void keep_marks();
    void read_more(int rows);
    void offer_rest();

    lookup_lists lists_;
    widgets::jalali_date_edit* date_ = nullptr;
    widgets::lookup_combo* person_ = nullptr;
    QLineEdit *person_code_ = nullptr, *person_name_ = nullptr, *serial1_ = nullptr, *serial2_ = nullptr;
    QComboBox *money_ok_ = nullptr, *sort_ = nullptr;
    QCheckBox *with_sanad_ = nullptr, *new_year_ = nullptr;
    db::row_set work_;
    list_rest rest_;              // the list's rows not shown yet
    int read_ = 0;                // of the list, the rows shown
    std::vector<bool> baseline_;  // the marks as calculated or last saved
    bool listed_ = false;         // a calculation has filled the list
    bool with_next_year_ = false; // the last calculation read the next fiscal year too
};

}  // namespace reports
