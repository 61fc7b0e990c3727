#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace io {

// Writes one .xlsx workbook. Every cell is written as a string or a number, never as a formula:
// a text that begins with "=" stays that text. Rows and columns count from 0.
class xlsx_writer {
public:
    // Creates the workbook in memory; save() writes it to `path`. With `rows_in_order` each row
    // goes to a file beside the workbook as soon as a later row is begun, so that a sheet of any
    // length holds one row in memory: its rows are then written from the first down, each row's
    // cells before the next row's (a cell written above the row being filled is lost).
    explicit xlsx_writer(const QString& path, bool rows_in_order = false);
    ~xlsx_writer();
    xlsx_writer(const xlsx_writer&) = delete;
    xlsx_writer& operator=(const xlsx_writer&) = delete;

    // How many rows a sheet holds (row numbers 0 .. sheet_rows - 1); a cell written below them is
    // not kept.
    static constexpr int sheet_rows = 1048576;

    // A text cell. `as_text` gives the cell the text number format "@", so that a code such as
    // 00012 keeps its leading zeros when the user edits it.
    void write_text(int row, int col, const QString& text, bool as_text_format = false);
    void write_number(int row, int col, double value);
    // Starts another worksheet named `name`; the writes that follow go to it. Answers false when
    // the workbook refuses the name (empty, too long, a duplicate).
    bool add_sheet(const QString& name);
    // Gives the columns `first_col` .. `last_col` of the current sheet the text number format "@"
    // for every cell typed into them later, so that a typed code keeps its leading zeros.
    void set_columns_text_format(int first_col, int last_col);
    // Data validations of one column of the current sheet, from row `first_row` down, that stop
    // a wrong entry with an alert: a text of fewer than `below` characters, or a whole number
    // from `minimum` to `maximum`.
    void add_length_below_validation(int col, int first_row, int below);
    void add_whole_number_validation(int col, int first_row, double minimum, double maximum);
    // Shows the sheet right to left: column A at the right edge, as Persian readers expect.
    void set_right_to_left();

    // A column chart on a chart sheet of its own: the labels from row `label_row`, the values
    // from row `value_row`, columns `first_col` .. `last_col` of the first sheet; the series is
    // named by the cell (value_row, name_col).
    void add_column_chart(const QString& title, int label_row, int value_row, int first_col, int last_col,
                          int name_col);

    // Writes the file. Returns false with error() set when it cannot be written.
    bool save();
    QString error() const { return error_; }

private:
    struct impl;
    std::unique_ptr<impl> d_;
    QString path_;
    QString error_;
};

}  // namespace io
