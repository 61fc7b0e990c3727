#include "accounting/hasab_gharar.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "accounting/contract_list.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "platform/widgets/data_grid.h"
#include "shell/shell_state.h"

namespace accounting {

namespace {

QString n(const char* s) {
    return QString::fromUtf8(s);
}

widgets::grid_column column(const char* name, const char* caption, int width, bool visible = true) {
    widgets::grid_column c;
    c.name = QString::fromLatin1(name);
    c.caption = QString::fromUtf8(caption);
    c.width = width;
    c.visible = visible;
    c.locked = true;
    return c;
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
    // One filter box above each column.
    auto* filters = new QGridLayout;
    const std::pair<const char*, const char*> boxes[] = {{"mozoh", "فيلتر موضوع قرارداد"},
                                                         {"person_name", "فيلتر طرف قرارداد"},
                                                         {"date", "فيلتر تاريخ قرارداد"},
                                                         {"number", "فيلتر شماره قرارداد"}};
    int col = 0;
    for (const auto& [field, tip] : boxes) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QString::fromLatin1(field));
        box->setToolTip(n(tip));
        filters->addWidget(box, 0, col++);
        const QString name = QString::fromLatin1(field);
        connect(box, &QLineEdit::textChanged, this, [this, name](const QString& t) { filter(name, t); });
    }
    v->addLayout(filters);
    grid_ = new widgets::data_grid(this);
    grid_->setObjectName(n("SSDBGrid1"));
    grid_->set_columns({column("mozoh", "موضوع", 260), column("person_name", "طرف قرارداد", 220),
                        column("date", "تاريخ", 90), column("number", "شماره", 110),
                        column("person", "", 60, false)});
    grid_->set_read_only(true);
    v->addWidget(grid_, 1);
    auto* bottom = new QGridLayout;
    auto* hand = new QPushButton(n("انتقال"), this);
    hand->setObjectName(n("ansaraf"));
    number_ = new QLineEdit(this);
    number_->setObjectName(n("mnumber"));
    bottom->addWidget(hand, 0, 0);
    bottom->addWidget(number_, 0, 1);
    v->addLayout(bottom);
    guarded(this, n("data1"), [&] {
        all_ = final_contracts(*s.conn, s.company);
        grid_->bind(all_);
    });
    connect(grid_, &widgets::data_grid::row_column_changed, this, [this](int, const QString&) {
        const int row = grid_->current_row();
        if (row >= 0) number_->setText(grid_->text(row, n("number")));
    });
    connect(grid_, &widgets::data_grid::header_clicked, this, [this](const QString& c) { sort_by(c); });
    connect(hand, &QPushButton::clicked, this, [this] {
        chosen_ = number_->text().trimmed();
        accept();
    });
    resize(760, 520);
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
    grid_->bind(db::row_set(all_.columns(), rows));
}

int hasab_gharar::shown_rows() const {
    return grid_->row_count();
}

}  // namespace accounting
