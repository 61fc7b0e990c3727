#include "masterdata/base_data/person_list_screen.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "library/record_screen.h"
#include "library/screen_guard.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "masterdata/base_data/list_fingerprint.h"
#include "masterdata/base_data/sale_visitor_report.h"
#include "masterdata/master_data_screen.h"
#include "masterdata/screen_prompts.h"
#include "platform/db/connection.h"
#include "platform/db/sql_text.h"
#include "platform/report/report_preview.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"

namespace masterdata::base_data {

namespace {

const QString name_col = QStringLiteral("person_name");
const QString code_col = QStringLiteral("person");
const QString kind_col = QStringLiteral("no_person");

// The persons of the company: display name, code and kind, by name.
db::row_set person_rows(db::connection& c, int company) {
    const auto& d = c.sql();
    db::row_set rows = c.query(
        db::named(d,
                  u"SELECT {family}, {name}, {laghab}, {serial}, {no_person} FROM {file_person} WHERE {company} = ?"),
        {company});
    std::vector<QVector<QVariant>> out;
    for (int i = 0; i < rows.record_count(); ++i) {
        const QString name =
            QStringLiteral("%1 %2 %3")
                .arg(rows.value_at(i, 0).toString().trimmed(), rows.value_at(i, 1).toString().trimmed(),
                     rows.value_at(i, 2).toString().trimmed())
                .simplified();
        out.push_back({name, rows.value_at(i, 3).toString().trimmed(), rows.value_at(i, 4)});
    }
    db::row_set list(QStringList{QStringLiteral("name"), QStringLiteral("serial"), QStringLiteral("no_person")}, out);
    list.sort(QStringLiteral("name"));
    return list;
}

}  // namespace

person_list_screen::person_list_screen(session_state& s, const person_list_kind& kind, QWidget* parent)
    : QWidget(parent), s_(s), kind_(kind), ctx_(master_context::from(s)) {
    setObjectName(kind.form);
    setWindowTitle(kind.caption);
    setAttribute(Qt::WA_DeleteOnClose);
    grid_ = new widgets::data_grid(this);
    grid_->setObjectName(QStringLiteral("SSDBGrid1"));
    grid_->set_columns(
        {widgets::make_column(name_col, QStringLiteral("نام شخص"), 240),
         widgets::make_column(
             code_col, kind.form == QStringLiteral("sale_visitor") ? QStringLiteral("كد شخص") : QStringLiteral("سريال"),
             100),
         widgets::make_column(kind_col, QString(), 40, false)});
    grid_->set_column_locked(code_col, true);
    grid_->set_allow_add_new(true);
    grid_->set_allow_delete(true);
    grid_->set_enter_as_tab(kind.form != QStringLiteral("kharid_agent"));
    // The grid takes the user's saved layout (sale_visitor.grd, kharid_agent.grd, sale_agent.grd), or
    // saves its own.
    use_saved_grid_layout(s_.layout_report_folder, grid_, kind.form + QStringLiteral(".grd"));
    persons_ = new widgets::grid_drop_down(this);
    persons_->set_columns({widgets::make_column(QStringLiteral("name"), QStringLiteral("نام شخص"), 240),
                           widgets::make_column(QStringLiteral("serial"), QStringLiteral("كد شخص"), 100),
                           widgets::make_column(QStringLiteral("no_person"), QString(), 20, false)});
    persons_->set_value_column(QStringLiteral("name"));
    grid_->attach_drop_down(name_col, persons_);
    connect(persons_, &widgets::grid_drop_down::chosen, this, [this](int position) {
        const int row = grid_->current_row();
        if (row < 0) return;
        const db::row_set& list = persons_->rows();
        grid_->set_text(row, name_col, list.value_at(position, 0).toString());
        grid_->set_text(row, code_col, list.value_at(position, 1).toString());
        grid_->set_text(row, kind_col, list.value_at(position, 2).toString());
    });
    connect(grid_, &widgets::data_grid::after_column_update, this, [this](int row, const QString& column) {
        if (column == name_col) validate_name(row);
    });
    ok_ = new QPushButton(QStringLiteral("ذخيره"), this);
    ok_->setObjectName(QStringLiteral("ok"));
    auto* anseraf = new QPushButton(QStringLiteral("خروج"), this);
    anseraf->setObjectName(QStringLiteral("anseraf"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok_);
    buttons->addWidget(anseraf);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);
    resize(420, 420);
    connect(ok_, &QPushButton::clicked, this, [this] { save(); });
    connect(anseraf, &QPushButton::clicked, this, &QWidget::close);
    ok_->setEnabled(kind.save_right.isEmpty() || s.has_right(kind.save_right));
    load();
}

void person_list_screen::keep_stored(const std::vector<person_list_row>& rows) {
    std::vector<QVector<QVariant>> values;
    for (const person_list_row& r : rows) values.push_back({r.person, r.person_name});
    stored_ = db::row_set(QStringList{QStringLiteral("person"), QStringLiteral("NAME")}, values);
}

void person_list_screen::print_list() {
    if (kind_.form != QStringLiteral("sale_visitor") || grid_->row_count() == 0) return;
    guarded(this, QStringLiteral("SALE_VISITOR_REP"), [&] {
        printed_visitors p = print_sale_visitor_list(stored_, s_);
        if (!p.message.isEmpty()) prompts().notice(this, p.message);
        auto* preview = new report::report_preview(std::move(p.document));
        preview->setAttribute(Qt::WA_DeleteOnClose);
        show_form(preview);
        });
}

void person_list_screen::load() {
    try {
        persons_->set_rows(person_rows(ctx_.c(), ctx_.company));
        grid_->clear_rows();
        const auto stored = person_list_store(ctx_, kind_).load();
        keep_stored(stored);
        for (const person_list_row& r : stored) grid_->add_row({r.person_name, r.person, QString::number(r.no_person)});
        grid_->add_row({QString(), QString(), QString()});
        seen_ = person_list_store(ctx_, kind_).fingerprint();
    } catch (...) {
        ok_->setEnabled(false);  // an unread list is never saved back as an empty one
        prompts().error(this, std::current_exception(), objectName());
    }
}

void person_list_screen::validate_name(int row) {
    const QString typed = grid_->text(row, name_col).trimmed();
    if (typed.isEmpty()) {
        grid_->set_text(row, code_col, QString());
        return;
    }
    const db::row_set& list = persons_->rows();
    for (int i = 0; i < list.record_count(); ++i) {
        if (list.value_at(i, 0).toString() == typed) {
            grid_->set_text(row, name_col, typed);
            grid_->set_text(row, code_col, list.value_at(i, 1).toString());
            grid_->set_text(row, kind_col, list.value_at(i, 2).toString());
            return;
        }
    }
    if (kind_.form != QStringLiteral("sale_visitor"))
        prompts().message(this, QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "));
    else
        for (const QString& c : {name_col, code_col, kind_col}) grid_->set_text(row, c, QString());
}

std::vector<person_list_row> person_list_screen::grid_rows() const {
    std::vector<person_list_row> out;
    for (int r = 0; r < grid_->row_count(); ++r) {
        const person_list_row row{grid_->text(r, name_col), grid_->text(r, code_col), grid_->text(r, kind_col).toInt()};
        // The empty line the grid keeps at its end for new entries is no entry.
        if (r == grid_->row_count() - 1 && row.person_name.isEmpty() && row.person.isEmpty()) continue;
        out.push_back(row);
    }
    return out;
}

bool person_list_screen::save() {
    QString refusal;
    try {
        refusal = person_list_store(ctx_, kind_).submit(grid_rows(), seen_);
        if (refusal == changed_meanwhile_refusal()) {
            refusal.clear();
            if (!prompts().yes_no(this, changed_meanwhile_refusal())) return false;
            refusal = person_list_store(ctx_, kind_).submit(grid_rows());
        }
    } catch (...) {
        prompts().error(this, std::current_exception(), QStringLiteral("ok"));
        return false;
    }
    if (!refusal.isEmpty()) {
        if (kind_.check_complete && refusal.contains(QStringLiteral("اطلاعات صحيح")))
            prompts().notice(this, refusal);
        else
            prompts().message(this, refusal);
        return false;
    }
    try {
        person_list_store store(ctx_, kind_);
        seen_ = store.fingerprint();
        keep_stored(store.load());
    } catch (...) {
        seen_.clear();
    }
    prompts().notice(this, kind_.saved_notice);
    return true;
}

}  // namespace masterdata::base_data
