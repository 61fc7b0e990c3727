/*
 * Copies a text file of codes into a grid, identifies the codes as items and passes the result to
 * the invoice. `choose_file` sets the path, and `copy_file` joins the file's records to the rows
 * kept, looks them up and writes a new total. Later edits go through `cell_edited`, which moves
 * that total by way of `quantities_`, the quantity last counted for a row number. `hand_over`
 * checks the rows, asks, groups them and then builds the invoice lines from the grouped grid.
 */
#include "stock/stock_barcode1.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "library/find_file.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"

namespace stock {

using barcode::file_row;

stock_barcode1::stock_barcode1(session_state& session, QWidget* parent)
    : barcode_collector_frame(
          session, QStringLiteral("stock_barcode1"),
          {widgets::make_column("barcode", QStringLiteral("باركد"), 260).with_max_length(256),
           widgets::make_column("part", QStringLiteral("كد كالا"), 110).read_only().with_max_length(20),
           widgets::make_column("part_name", QStringLiteral("نام كالا"), 220).read_only().with_max_length(40),
           widgets::make_column("quantity", QStringLiteral("تعداد"), 90)
               .with_format(QStringLiteral("###,###"))
               .with_max_length(12)},
          4, missing_layout::saved, parent) {
    auto* file_row_layout = new QHBoxLayout;
    top_->addLayout(file_row_layout);
    auto* find = new QPushButton(QStringLiteral("انتخاب"), this);
    find->setObjectName(QStringLiteral("mfind"));
    find->setAutoDefault(false);
    file_row_layout->addWidget(find);
    file_path_ = new QLineEdit(this);
    file_path_->setObjectName(QStringLiteral("file_path"));
    file_row_layout->addWidget(file_path_, 1);
    only_barcode_ = new QCheckBox(QStringLiteral("بدون تعداد"), this);
    only_barcode_->setObjectName(QStringLiteral("only_barcode"));
    file_row_layout->addWidget(only_barcode_);
    auto* view = new QPushButton(QStringLiteral("کپي محتواي فايل انتخاب شده در ليست پايين"), this);
    view->setObjectName(QStringLiteral("mview"));
    view->setAutoDefault(false);
    top_->addWidget(view);
    widgets::show_list_picture(view, {"ImageList1", 34});
    widgets::show_list_picture(find, {"scanner", 1});

    connect(find, &QPushButton::clicked, this, &stock_barcode1::choose_file);
    connect(view, &QPushButton::clicked, this, &stock_barcode1::copy_file);
    connect(grid(), &widgets::data_grid::after_column_update, this, &stock_barcode1::cell_edited);
}

file_row stock_barcode1::row_at(int r) const {
    auto t = [&](const char* c) { return grid()->text(r, QString::fromLatin1(c)); };
    return {t("barcode"), t("part"), t("part_name"), t("quantity")};
}

std::vector<file_row> stock_barcode1::rows() const {
    std::vector<file_row> out;
    // The cells are taken by position, so the column order in the constructor, the order here and
    // the one in `set_rows` must stay the same.
    for (const QStringList& r : grid_rows()) out.push_back({r[0], r[1], r[2], r[3]});
    return out;
}

void stock_barcode1::set_rows(const std::vector<file_row>& rows) {
    std::vector<QStringList> cells;
    for (const file_row& r : rows) cells.push_back({r.barcode, r.part, r.part_name, r.quantity});
    set_grid_rows(cells);
    // Has to follow the refill, because the quantities are read back from the grid. The total text
    // is not touched here; `copy_file` sets it itself.
    remember_quantities();
}

// What each row's quantity counts in the total now, so that an edit of the cell moves the total
// by the difference.
void stock_barcode1::remember_quantities() {
    quantities_.clear();
    for (int r = 0; r < grid()->row_count(); ++r) quantities_[r] = grid()->text(r, QStringLiteral("quantity"));
}

void stock_barcode1::choose_file() {
    file_path_->setText(find_file_path(this, find_file::kind::text));
}

void stock_barcode1::copy_file() {
    std::vector<file_row> list = rows();
    // On a no the present rows stay in `list`, and the file's records are added after them.
    if (!list.empty()) {
        if (active_prompts().yes_no(this, QStringLiteral(" اطلاعات روي صفحه پاك گردد ..... ادامه "))) {
            list.clear();
            set_rows(list);
        }
    }
    const QString path = file_path_->text().trimmed();
    QFile file(path);
    // The tests run from left to right: a folder or a missing file is refused before `open` is
    // tried, and a file that can't be opened gets the same notice.
    if (path.isEmpty() || !QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        active_prompts().notice(this, QStringLiteral(" مسير بطور صحيح  مشخص نشده است .....  "));
        return;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    for (file_row& r : barcode::read_collector_file(bytes, only_barcode_->isChecked())) list.push_back(r);
    // Every row is looked up again, the rows kept and typed earlier included.
    core::quantity total;
    // The total is summed anew over kept and copied rows and replaces the old text. A kept row of
    // 5 and a copied one of 3 give 8, whatever the box showed before.
    for (file_row& r : list) {
        barcode::identify_copied(r, lookup(r.barcode));
        total += barcode::leading_number(r.quantity);
    }
    set_rows(list);
    set_total_text(barcode::whole_total_text(total));
}

void stock_barcode1::cell_edited(int row, const QString& column) {
    if (column == QLatin1String("barcode")) {
        // The row is read with the new code already in it; the item found then overwrites the
        // three other cells.
        file_row r = row_at(row);
        barcode::identify_typed(r, lookup(r.barcode));
        grid()->set_text(row, QStringLiteral("part"), r.part);
        grid()->set_text(row, QStringLiteral("part_name"), r.part_name);
        grid()->set_text(row, QStringLiteral("quantity"), r.quantity);
        quantities_[row] = r.quantity;  // the quantity set here does not move the total
    } else if (column == QLatin1String("quantity")) {
        const QString now = grid()->text(row, column);
        // With a total of 30 and a remembered 10, typing 12 gives 32. The 12 is then remembered,
        // as otherwise the next edit would be measured from 10 again.
        set_total_text(barcode::edited_total_text(total_text(), quantities_.value(row), now));
        quantities_[row] = now;
    }
}

void stock_barcode1::aggregate() {
    set_rows(barcode::group_file_rows(rows()));
}

void stock_barcode1::hand_over() {
    const std::vector<file_row> list = rows();
    // Runs before anything is asked or grouped, so `i` is still the position in the list the user
    // sees. One row without a name stops the whole hand-over.
    for (int i = 0; i < int(list.size()); ++i)
        if (list[std::size_t(i)].part_name.trimmed().isEmpty()) {
            refuse_row({i, QStringLiteral(" باركد شناسايي نشده است .... انتقال امكان پذير نيست ")});
            return;
        }
    if (!confirm_hand_over()) return;
    // Grouping rewrites the grid, so the lines below come from a fresh `rows()`; `list` still
    // holds the rows as they were before it.
    aggregate();
    QStringList lines;
    for (const file_row& r : rows())
        if (!r.part.trimmed().isEmpty()) lines << barcode::file_invoice_line(r);
    append_to_invoice(lines);
    finish_hand_over();
}

}  // namespace stock
