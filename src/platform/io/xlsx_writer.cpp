/*
 * Builds a workbook with libxlsxwriter behind a private impl, which holds the library's objects
 * and the current sheet. Writes, column formats and validations go through impl::sheet(), which
 * makes a sheet on first use, while add_sheet switches to a new one. The library assembles the
 * file when save() closes the workbook, so everything that belongs in it must come before that
 * call. When the workbook could not be created, the writes do nothing and save() reports it.
 */
#include "platform/io/xlsx_writer.h"

#include <algorithm>

#include <xlsxwriter.h>

namespace io {

struct xlsx_writer::impl {
    // Null when creation failed, and again after save(), which gives the workbook up.
    lxw_workbook* book = nullptr;
    lxw_worksheet* sheet_ = nullptr;  // made by the first write when no sheet was named
    lxw_format* text_format = nullptr;
    QByteArray path;
    bool saved = false;

    lxw_worksheet* sheet() {
        if (!sheet_ && book) sheet_ = workbook_add_worksheet(book, nullptr);
        return sheet_;
    }
};

xlsx_writer::xlsx_writer(const QString& path, bool rows_in_order) : d_(std::make_unique<impl>()), path_(path) {
    d_->path = path.toUtf8();
    if (rows_in_order) {
        // A long sheet's parts may pass the plain zip's 4 GB.
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        options.use_zip64 = LXW_TRUE;
        d_->book = workbook_new_opt(d_->path.constData(), &options);
    } else {
        d_->book = workbook_new(d_->path.constData());
    }
    if (d_->book) {
        // One format object serves the text cells and the text columns; the workbook owns it.
        d_->text_format = workbook_add_format(d_->book);
        format_set_num_format(d_->text_format, "@");
    }
}

xlsx_writer::~xlsx_writer() {
    // A workbook that was never saved is freed without writing anything.
    if (d_->book && !d_->saved) lxw_workbook_free(d_->book);
}

void xlsx_writer::write_text(int row, int col, const QString& text, bool as_text_format) {
    lxw_worksheet* sheet = d_->sheet();
    if (!sheet) return;
    // Kept in a local so that the bytes stay alive during the library call.
    const QByteArray utf8 = text.toUtf8();
    worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(col), utf8.constData(),
                           as_text_format ? d_->text_format : nullptr);
}

void xlsx_writer::write_number(int row, int col, double value) {
    lxw_worksheet* sheet = d_->sheet();
    if (!sheet) return;
    worksheet_write_number(sheet, lxw_row_t(row), lxw_col_t(col), value, nullptr);
}

bool xlsx_writer::add_sheet(const QString& name) {
    if (!d_->book) return false;
    const QByteArray utf8 = name.toUtf8();
    // Checked before the sheet is added: a refused name leaves the current sheet as it was, and
    // later writes still go there.
    if (workbook_validate_sheet_name(d_->book, utf8.constData()) != LXW_NO_ERROR) return false;
    lxw_worksheet* sheet = workbook_add_worksheet(d_->book, utf8.constData());
    if (!sheet) return false;
    d_->sheet_ = sheet;
    return true;
}

void xlsx_writer::set_columns_text_format(int first_col, int last_col) {
    if (lxw_worksheet* sheet = d_->sheet())
        worksheet_set_column(sheet, lxw_col_t(first_col), lxw_col_t(last_col), LXW_DEF_COL_WIDTH, d_->text_format);
}

namespace {

// A validation of one column from `first_row` to the sheet's last row, stopping a wrong entry.
void validate_column(lxw_worksheet* sheet, int col, int first_row, lxw_data_validation v) {
    if (!sheet) return;
    v.error_type = LXW_VALIDATION_ERROR_TYPE_STOP;
    // The last row is LXW_ROW_MAX - 1 because rows count from 0.
    worksheet_data_validation_range(sheet, lxw_row_t(first_row), lxw_col_t(col), LXW_ROW_MAX - 1, lxw_col_t(col), &v);
}

}  // namespace

void xlsx_writer::add_length_below_validation(int col, int first_row, int below) {
    lxw_data_validation v{};
    v.validate = LXW_VALIDATION_TYPE_LENGTH;
    // Strictly less: with below = 11 a text of 10 characters passes and one of 11 is stopped.
    v.criteria = LXW_VALIDATION_CRITERIA_LESS_THAN;
    v.value_number = below;
    validate_column(d_->sheet(), col, first_row, v);
}

void xlsx_writer::add_whole_number_validation(int col, int first_row, double minimum, double maximum) {
    lxw_data_validation v{};
    v.validate = LXW_VALIDATION_TYPE_INTEGER;
    // Both ends are allowed values: from 1 to 99 accepts 1 and 99.
    v.criteria = LXW_VALIDATION_CRITERIA_BETWEEN;
    v.minimum_number = minimum;
    v.maximum_number = maximum;
    validate_column(d_->sheet(), col, first_row, v);
}

void xlsx_writer::set_right_to_left() {
    if (lxw_worksheet* sheet = d_->sheet()) worksheet_right_to_left(sheet);
}

void xlsx_writer::add_column_chart(const QString& title, int label_row, int value_row, int first_col, int last_col,
                                   int name_col) {
    if (!d_->book || last_col < first_col) return;
    lxw_chart* chart = workbook_add_chart(d_->book, LXW_CHART_COLUMN);
    lxw_chart_series* series = chart_add_series(chart, nullptr, nullptr);
    // The ranges refer to the data by sheet name. This is the name the library gives a workbook's
    // first sheet when the caller gives none, so the data has to be on that sheet.
    const char* sheet_name = "Sheet1";
    chart_series_set_categories(series, sheet_name, lxw_row_t(label_row), lxw_col_t(first_col), lxw_row_t(label_row),
                                lxw_col_t(last_col));
    chart_series_set_values(series, sheet_name, lxw_row_t(value_row), lxw_col_t(first_col), lxw_row_t(value_row),
                            lxw_col_t(last_col));
    chart_series_set_name_range(series, sheet_name, lxw_row_t(value_row), lxw_col_t(name_col));
    const QByteArray t = title.toUtf8();
    if (title.startsWith(u'=')) {
        // A title that reads as a formula is written as a text cell under the block and the chart
        // names that cell, so that it shows as typed and is never evaluated.
        const auto at = lxw_row_t(std::max(label_row, value_row) + 2);
        // With the labels in row 0 and the values in row 1 the text goes to row 3, which leaves
        // row 2 empty between them.
        worksheet_write_string(d_->sheet(), at, 0, t.constData(), nullptr);
        chart_title_set_name_range(chart, sheet_name, at, 0);
    } else {
        chart_title_set_name(chart, t.constData());
    }
    lxw_chartsheet* chartsheet = workbook_add_chartsheet(d_->book, nullptr);
    chartsheet_set_chart(chartsheet, chart);
}

bool xlsx_writer::save() {
    if (!d_->book) {
        error_ = QStringLiteral("workbook could not be created");
        return false;
    }
    d_->sheet();  // a workbook holds at least one sheet, even when nothing was written
    // Closing writes the file and frees the workbook, on failure too. So book is cleared before
    // the result is looked at, and the destructor does not free it again.
    const lxw_error rc = workbook_close(d_->book);
    d_->saved = true;
    d_->book = nullptr;
    if (rc != LXW_NO_ERROR) {
        error_ = QString::fromUtf8(lxw_strerror(rc));
        return false;
    }
    return true;
}

}  // namespace io
