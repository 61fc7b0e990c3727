#include "accounting/hasab_gharar.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "accounting/contract_list.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/named_controls.h"
#include "shell/shell_state.h"

namespace accounting {

namespace {

QString n(const char* s) {
    return QString::fromUtf8(s);
}

}  // namespace

void register_contract_list_screen() {
    screen_registry::add(n("hasab_gharar"), [](QWidget* p) -> QWidget* {
        return new hasab_gharar(current_session(), shell_session().chosen_gharar_number, p);
    });
}

hasab_gharar::hasab_gharar(session_state& s, QString& chosen, QWidget* parent) : QDialog(parent), chosen_(chosen) {
    setObjectName(n("hasab_gharar"));
    setWindowTitle(n("ليست قراردادها "));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* v = new QVBoxLayout(this);
    // The filter boxes lie over their grid columns (placed by align()), on a strip of their own.
    filters_ = new QWidget(this);
    const std::pair<const char*, const char*> boxes[] = {{"mozoh", "فيلتر موضوع قرارداد"},
                                                         {"person_name", "فيلتر طرف قرارداد"},
                                                         {"date", "فيلتر تاريخ قرارداد"},
                                                         {"number", "فيلتر شماره قرارداد"}};
    for (const auto& [field, tip] : boxes) {
        auto* box = widgets::text_box(filters_, field);
        box->setToolTip(n(tip));
        const QString name = QString::fromLatin1(field);
        connect(box, &QLineEdit::textChanged, this, [this, name](const QString& t) { filter(name, t); });
        boxes_.push_back(box);
    }
    filters_->setFixedHeight(boxes_.front()->sizeHint().height());
    v->addWidget(filters_);
    grid_ = new widgets::data_grid(this);
    grid_->setObjectName(n("SSDBGrid1"));
    grid_->set_columns({widgets::make_column("mozoh", "موضوع", 260).read_only(),
                        widgets::make_column("person_name", "طرف قرارداد", 220).read_only(),
                        widgets::make_column("date", "تاريخ", 90).read_only(),
                        widgets::make_column("number", "شماره", 110).read_only(),
                        widgets::make_column("person", "", 60, false).read_only()});
    grid_->set_read_only(true);
    // The main window's record boxes follow the current row.
    grid_->set_shows_position(true);
    v->addWidget(grid_, 1);
    // `mnumber` under the number column, `ansaraf` just left of it (placed by align()).
    picker_ = new QWidget(this);
    auto* hand = new QPushButton(n("انتقال"), picker_);
    hand->setObjectName(n("ansaraf"));
    number_ = new QLineEdit(picker_);
    number_->setObjectName(n("mnumber"));
    hand_ = hand;
    // A white panel behind the list, the hand-over button in the system's green.
    setStyleSheet(QStringLiteral("QDialog#hasab_gharar { background-color: white; } "
                                 "QPushButton#ansaraf { background-color: rgb(199, 223, 165); }"));
    picker_->setFixedHeight(std::max(hand->sizeHint().height(), number_->sizeHint().height()));
    v->addWidget(picker_);
    // A column resized or the grid scrolled sideways moves the boxes with it.
    connect(grid_->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { align(); });
    connect(grid_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { align(); });
    guarded(this, n("data1"), [&] {
        all_ = final_contracts(*s.conn, s.company);
        grid_->bind(all_);
    });
    // Moving to a row, or clicking one (also the current one), puts its number in the box.
    const auto take_number = [this] {
        const int row = grid_->current_row();
        if (row >= 0) number_->setText(grid_->text(row, n("number")));
    };
    connect(grid_, &widgets::data_grid::row_column_changed, this, take_number);
    connect(grid_, &QAbstractItemView::clicked, this, take_number);
    connect(grid_, &widgets::data_grid::header_clicked, this, [this](const QString& c) { sort_by(c); });
    connect(hand, &QPushButton::clicked, this, [this] {
        chosen_ = number_->text().trimmed();
        accept();
    });
    resize(760, 520);
}

void hasab_gharar::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    align();
}

void hasab_gharar::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    align();
}

QRect hasab_gharar::column_span(const QString& field, QWidget* strip) const {
    const int col = grid_->column_index(field);
    if (col < 0 || grid_->isColumnHidden(col)) return {};
    const QPoint at =
        strip->mapFrom(this, grid_->viewport()->mapTo(this, QPoint(grid_->columnViewportPosition(col), 0)));
    return {at.x(), 0, grid_->columnWidth(col), strip->height()};
}

void hasab_gharar::align() {
    // Each filter box takes its column's left edge and width, one pixel wider (10 twips).
    for (QLineEdit* box : boxes_) {
        const QRect span = column_span(box->objectName(), filters_);
        box->setVisible(span.isValid());
        if (span.isValid()) box->setGeometry(span.adjusted(0, 0, 1, 0));
    }
    // `mnumber` under the number column; `ansaraf` ends one pixel left of that column.
    const QRect span = column_span(n("number"), picker_);
    if (!span.isValid()) return;
    number_->setGeometry(span);
    const int w = hand_->sizeHint().width();
    hand_->setGeometry(span.left() - 1 - w, 0, w, picker_->height());
}

void hasab_gharar::filter(const QString& field, const QString& typed) {
    // Each box replaces the filter of the one before; the query is not run again.
    filter_field_ = field;
    filter_text_ = typed;
    show_rows();
}

void hasab_gharar::sort_by(const QString& field) {
    sort_field_ = field;
    show_rows();
}

void hasab_gharar::show_rows() {
    std::vector<QVector<QVariant>> rows;
    const int at = all_.column_index(filter_field_);
    for (int i = 0; i < all_.record_count(); ++i) {
        if (at >= 0 && !contract_filter_accepts(all_.value_at(i, at).toString(), filter_text_)) continue;
        QVector<QVariant> r;
        for (int c = 0; c < all_.columns().size(); ++c) r << all_.value_at(i, c);
        rows.push_back(r);
    }
    const int by = all_.column_index(sort_field_);
    if (by >= 0)
        std::stable_sort(rows.begin(), rows.end(), [by](const QVector<QVariant>& a, const QVector<QVariant>& b) {
            return a[by].toString() < b[by].toString();
        });
    grid_->bind(all_.with_rows(rows));
    align();
}

int hasab_gharar::shown_rows() const {
    return grid_->row_count();
}

}  // namespace accounting
