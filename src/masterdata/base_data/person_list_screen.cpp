#include "masterdata/base_data/person_list_screen.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "library/lookup_binding.h"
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
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/lookup_combo.h"

namespace masterdata::base_data {

namespace {

const QString name_col = QStringLiteral("person_name");
const QString code_col = QStringLiteral("person");
const QString kind_col = QStringLiteral("no_person");

const QString person_kind = QStringLiteral("list_file_person");

// The rows of the drop-down from the shared person list (by name): display name, code and kind,
// each trimmed.
db::row_set person_rows(const db::row_set& shared) {
    const int serial = shared.column_index(QStringLiteral("serial"));
    const int name = shared.column_index(QStringLiteral("name"));
    const int kind = shared.column_index(QStringLiteral("no_person"));
    std::vector<QVector<QVariant>> out;
    for (int i = 0; i < shared.record_count(); ++i)
        out.push_back({shared.value_at(i, name).toString().trimmed(), shared.value_at(i, serial).toString().trimmed(),
                       shared.value_at(i, kind).toString().trimmed()});
    return db::row_set(QStringList{QStringLiteral("name"), QStringLiteral("serial"), QStringLiteral("no_person")}, out);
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
        narrow_by_text(persons_, QStringLiteral("name"), QString());
    });
    // The persons another user added meanwhile are offered the next time the list drops down.
    connect(persons_, &widgets::grid_drop_down::opened, this, [this] {
        try {
            if (lists_.refresh(ctx_.c(), ctx_.company, person_kind)) {
                show_persons();
                persons_->reset();
            }
        } catch (...) {
            // A list that cannot be read again keeps the entries it had.
        }
    });
    persons_->set_validate([this](const QString& typed) { return accept_name(typed); });
    connect(grid_, &widgets::data_grid::after_column_update, this, [this](int row, const QString& column) {
        // The accepted name stands as the list writes it.
        if (column != name_col || persons_->position() < 0) return;
        const QString listed = persons_->value(QStringLiteral("name")).toString().trimmed();
        if (grid_->text(row, code_col) == persons_->value(QStringLiteral("serial")).toString().trimmed() &&
            grid_->text(row, name_col).trimmed() == listed)
            grid_->set_text(row, name_col, listed);
    });
    connect(grid_, &widgets::data_grid::key_down, this, [this](int key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_F9) narrow_persons();
    });
    // Only the purchase agents move the main window's record boxes.
    if (kind.form != QStringLiteral("kharid_agent")) grid_->setProperty("position unshown", true);
    ok_ = widgets::list_button(this, "ok", {"ok", 1}, QString());
    auto* anseraf = widgets::list_button(this, "anseraf", {"ok", 2}, QString());
    auto* person = widgets::list_button(
        this, "m_person", {"ImageList1", 14},
        kind.form == QStringLiteral("kharid_agent") ? QStringLiteral("اشخاص") : QStringLiteral("اشخاص حقوقي"));
    connect(person, &QPushButton::clicked, this, [this] { guarded(this, QStringLiteral("m_person"), [&] { open_person(); }); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok_);
    buttons->addWidget(anseraf);
    buttons->addWidget(person);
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
    if (kind_.form != QStringLiteral("sale_visitor") || grid_rows().empty()) return;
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
        show_persons();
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

void person_list_screen::show_persons() {
    persons_->set_rows(person_rows(lists_.rows(ctx_.c(), ctx_.company, person_kind)));
}

bool person_list_screen::accept_name(const QString& typed) {
    const int row = grid_->current_row();
    if (row < 0) return true;
    const bool visitors = kind_.form == QStringLiteral("sale_visitor");
    if (typed.trimmed().isEmpty()) {
        grid_->set_text(row, code_col, QString());
        return true;
    }
    // Searched from the first of all the persons: a narrowed list shows every name again.
    narrow_by_text(persons_, QStringLiteral("name"), QString());
    const db::row_set& list = persons_->rows();
    if (list.record_count() == 0 && visitors) return true;
    if (persons_->find_equal(QStringLiteral("name"), typed)) {
        const int at = persons_->position();
        grid_->set_text(row, code_col, list.value_at(at, 1).toString().trimmed());
        grid_->set_text(row, kind_col, list.value_at(at, 2).toString().trimmed());
        return true;
    }
    if (visitors) {
        for (const QString& c : {name_col, code_col, kind_col}) grid_->set_text(row, c, QString());
        persons_->reopen_with(QString());
        return false;
    }
    prompts().message(this, QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "));
    return false;
}

void person_list_screen::narrow_persons() {
    const QModelIndex at = grid_->currentIndex();
    if (!at.isValid() || grid_->column_name(at.column()) != name_col) return;
    auto* editor = qobject_cast<widgets::lookup_combo*>(grid_->indexWidget(at));
    const QString typed = editor ? editor->currentText() : grid_->text(at.row(), name_col);
    narrow_by_text(persons_, QStringLiteral("name"), typed);
    if (editor) editor->setEditText(typed);
}

void person_list_screen::open_person() {
    const int row = grid_->current_row();
    if (row < 0 || row >= grid_->row_count()) return;
    const QString code = grid_->text(row, code_col).trimmed();
    if (code.isEmpty()) return;
    open_person_screen(this, s_, grid_->text(row, kind_col).trimmed() == QStringLiteral("1"), code);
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
